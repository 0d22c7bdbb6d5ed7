/*
 * Lays out the win window's block of suggestions in a real canvas and measures it. ShowBlock
 * builds the node tree, StepFrames lets the layout run, and the test then reads sizes and world
 * rectangles from the nodes. The row's height stands for the side of a cell, compared with what
 * CellSide gives for the same measures.
 */
#include "game/winscreen/next_picture_element.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class NextPicturesPartTest : public WorldTest {
 protected:
  // The screen is set by a static call and would outlive the test, so the default goes back here.
  ~NextPicturesPartTest() override { Screen::Set({}); }

  // The block of suggestions as the win window lays it out on a phone, with the event's bar or the title above.
  static Handle<Node> ShowBlock(bool event) {
    // Exactly one of the bar and the title is active. The bar takes 230 and the title 64, so an
    // event leaves 166 less for the row and the button.
    return Build(fmt::format(R"(
      <Node name="window" anchor="stretch"><Canvas/>
        <Node name="next" anchor="stretch-top" pos="0 -1150" size="0 700" inset="40 0 40 0">
          <VerticalLayoutGroup padding="100 0 100 0" spacing="24" controlWidth="true" controlHeight="true"
                               expandWidth="true"/>
          <LayoutElement/>
          <WinWindowNextPicturesPart layoutElement="#." titleObject="#title" morePicturesButton="#more"
                                     nextPicturesPart="#row" group="#." nextPartElementsBase="#title #row #more"/>
          <Node name="progress" active="{0}"><LayoutElement minHeight="230" preferredHeight="230"/></Node>
          <Node name="title" active="{1}"><LayoutElement minHeight="64" preferredHeight="64"/></Node>
          <Node name="row"><LayoutElement minHeight="370" preferredHeight="370"/></Node>
          <Node name="more"><LayoutElement minHeight="132" preferredHeight="132"/></Node>
        </Node>
      </Node>)",
                             event, !event));
  }
};

TEST_F(NextPicturesPartTest, TheCellsAreSquareUnlessTheEventsBarWouldPushTheButtonPastTheBottom) {
  Screen::Set({.size = {540, 960}});
  // The 100, 100 and 24 repeat the padding and spacing of the layout in ShowBlock; change them
  // together.
  const float square = WinWindowNextPicturesPart::CellSide(1000, 100, 100, 24, false);
  for (const bool event : {false, true}) {
    const Handle<Node> window = ShowBlock(event);
    StepFrames(3);
    const float row = window->Find("next/row")->Size().y;
    if (event) {
      EXPECT_LT(row, square);
      EXPECT_GT(row, square / 2) << "they give up only what the screen lacks";
    } else {
      EXPECT_FLOAT_EQ(row, square);
    }
    // The button's lower edge may touch the window's but not pass below it, with or without the
    // event.
    EXPECT_GE(window->Find("next/more")->WorldRect().Min().y, window->WorldRect().Min().y) << event;
    window->DestroyNow();
    StepFrames();
  }
}

}  // namespace
}  // namespace dotloom
