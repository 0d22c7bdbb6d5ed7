// Plays keyframed clips that are authored in the template, one at a time, on game time.
//
//   <Animator initial="idle">
//     <clips>
//       <Clip name="pop" trigger="Play" next="idle">
//         <tracks> <Track node="#check" property="Scale" keys="0 0; 0.3 1 OutBack"/> </tracks>
//         <events> <Event time="0.3" name="Landed"/> </events>
//       </Clip>
//       <Clip name="idle" loop="true" length="2"/>
//       <Clip name="away" whenFalse="IsInCenter"/>
//     </clips>
//   </Animator>
//
// Disabling the animator pauses it. Deactivating its node starts it afresh. What a clip has set stays when it ends.
#pragma once

#include <map>

#include "engine/tween/curve.h"

namespace dotloom {

// X and Y are the anchored position, Width and Height the size delta. Alpha is the node's group's, or else its
// graphic's.
enum class AnimatedProperty { X, Y, Width, Height, Scale, ScaleX, ScaleY, Rotation, Alpha, Fill, Active };
DOTLOOM_ENUM_NAMES(AnimatedProperty, X, Y, Width, Height, Scale, ScaleX, ScaleY, Rotation, Alpha, Fill, Active)

struct AnimationTrack {
  Handle<Node> node;
  AnimatedProperty property = AnimatedProperty::X;
  Curve keys;

  void Describe(Fields& fields) { fields("node", node)("property", property)("keys", keys); }
};

struct AnimationEvent {
  float time = 0;
  std::string name;

  void Describe(Fields& fields) { fields("time", time)("name", name); }
};

struct AnimationClip {
  std::string name;
  std::string trigger, whenTrue, whenFalse;  // The parameters that start it.
  std::string next;                          // The clip that follows its end.
  bool loop = false;
  float length = 0;  // It lasts at least to its last key and its last event.
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // In order of time.

  float Duration() const;
  void Describe(Fields& fields);
};

class Animator : public Component {
 public:
  // From the start. An unknown name is logged and changes nothing.
  void Play(std::string_view clip);
  void SetTrigger(std::string_view trigger);
  // A change starts the clip that names the flag and its new value.
  void SetBool(const std::string& flag, bool value);
  void Stop();

  bool IsPlaying() const { return m_current.has_value(); }
  std::string CurrentClip() const { return m_current ? m_clips[*m_current].name : std::string(); }
  // For clips that are made in code. Replaces the clip of that name.
  void SetClip(AnimationClip clip);
  const std::vector<AnimationClip>& Clips() const { return m_clips; }

  // With the name of an event that the clip has reached.
  Event<const std::string&> OnClipEvent;

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  bool Start(std::string AnimationClip::* key, std::string_view value);
  bool StartForFlag(const std::string& flag, bool value);
  // These answer false when what they set off has stopped the clip or started another.
  bool Show();
  bool RaiseDueEvents();

  std::vector<AnimationClip> m_clips;
  std::string m_initial;
  std::map<std::string, bool> m_flags;
  std::optional<size_t> m_current;
  float m_time = 0;
  size_t m_nextEvent = 0;
  int m_run = 0;  // Counts starts and stops.
  bool m_fresh = true;
};

}  // namespace dotloom
