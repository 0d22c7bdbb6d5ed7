/*
 * Drives a BestFit on a 300 by 70 text inside its own canvas and checks when it fits the text
 * again, when it pauses and when it stops watching.
 */
#include "game/ui/widgets/best_fit.h"

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class BestFitTest : public WorldTest {
 protected:
  BestFitTest() {
    m_canvas = Build("<Node><Canvas/></Node>");
    m_node =
        Build("<Node size='300 70'><Text text='Go' size='20'/><BestFit minSize='12' maxSize='50' timer='2'/></Node>",
              m_canvas);
    m_text = m_node->GetComponent<Text>();
    StepFrames();
  }

  // Whether the last frame fitted the text again.
  bool Refitted() {
    // A fit turns this setting on, so it is cleared first and read back after the frames; without
    // a fit it stays off.
    m_text->SetBestFit(false);
    StepFrames();
    return m_text->Settings().bestFit;
  }

  Handle<Node> m_canvas, m_node;
  Handle<Text> m_text;
};

TEST_F(BestFitTest, RefitsANewTextAndAGrownBoxWhileItWatches) {
  EXPECT_EQ(m_text->Layout().fontSize, 50);
  EXPECT_FALSE(Refitted());

  m_node->SetSize({200, 60});
  EXPECT_FALSE(Refitted()) << "a box that shrinks is only noted";
  m_node->SetSize({400, 60});
  EXPECT_TRUE(Refitted());
  m_text->SetText("Going");
  EXPECT_TRUE(Refitted());
  EXPECT_TRUE(m_text->IsEnabled());

  m_canvas->GetComponent<Canvas>()->SetEnabled(false);
  // Three seconds outlast the timer of 2, yet the text changed below is still fitted once the
  // canvas returns, so hidden time does not count.
  StepSeconds(3);
  m_text->SetText("Stop");
  EXPECT_FALSE(Refitted()) << "a hidden canvas pauses it";
  m_canvas->GetComponent<Canvas>()->SetEnabled(true);
  EXPECT_TRUE(Refitted());

  StepSeconds(2.1f);
  EXPECT_FALSE(m_node->GetComponent<BestFit>()->IsEnabled());
  m_text->SetText("Gone");
  EXPECT_FALSE(Refitted());
}

}  // namespace
}  // namespace dotloom
