/*
 * Writes one line of text for each measured event to a file named in the environment. Wake takes
 * the time that the frame's later lines carry, so it must come before End and the notes of that
 * frame. The static notes reach the open log through a file-wide pointer and do nothing when there
 * is none.
 */
#include "engine/platform/frame_log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace dotloom {
namespace {

constexpr int kDefaultYardstickFrames = 120;
// Often enough for a script that follows the file; seldom enough that the writes cost nothing in a frame.
constexpr std::chrono::seconds kFlushInterval{1};

FrameLog* current = nullptr;  // The one the frame loop writes, while it lives.

// Unset or empty gives 120; zero, a negative number or text that is no number gives 0.
int ReadYardstickFrames() {
  const char* text = std::getenv("DOTLOOM_FRAME_YARDSTICK");
  if (!text || !*text) return kDefaultYardstickFrames;
  const int frames = std::atoi(text);
  return frames > 0 ? frames : 0;
}

}  // namespace

std::unique_ptr<FrameLog> FrameLog::FromEnvironment() {
  const char* path = std::getenv("DOTLOOM_FRAME_LOG");
  if (!path || !*path) return nullptr;
  std::FILE* file = std::fopen(path, "w");
  if (!file) throw std::runtime_error(std::string("cannot write the frame log ") + path + ": " + std::strerror(errno));
  return std::unique_ptr<FrameLog>(new FrameLog(file, ReadYardstickFrames()));
}

FrameLog::FrameLog(std::FILE* file, int yardstickFrames)
    : m_file(file), m_yardstickFrames(yardstickFrames), m_lastFlush(std::chrono::steady_clock::now()) {
  Wake();  // What is noted before the first frame bears the time the log was opened.
  current = this;
}

FrameLog::~FrameLog() {
  // A log made later may have taken the place, and then keeps it.
  if (current == this) current = nullptr;
  std::fclose(m_file);
}

// Two clocks are read: the steady one for durations, which a change of the system time must not
// bend, and the system one for the stamp in the file.
void FrameLog::Wake() {
  using namespace std::chrono;
  m_wake = steady_clock::now();
  m_wakeMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double FrameLog::Elapsed() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wake).count();
}

void FrameLog::End(FrameDrawn drawn) {
  // The enum's order is part of the file's format: Nothing is 0, Whole 1, Area 2.
  std::fprintf(m_file, "frame %lld %.3f %d\n", m_wakeMs, Elapsed(), static_cast<int>(drawn));
  // Lines in between stay in the buffer; closing the file writes the rest.
  if (m_wake - m_lastFlush < kFlushInterval) return;
  std::fflush(m_file);
  m_lastFlush = m_wake;
}

void FrameLog::EndYardstick() { std::fprintf(m_file, "yardstick %lld %.3f\n", m_wakeMs, Elapsed()); }

void FrameLog::NoteScene(const std::string& name) {
  if (name == m_scene) return;
  m_scene = name;
  // A dash stands for no scene, so that the line keeps its three fields.
  std::fprintf(m_file, "scene %lld %s\n", m_wakeMs, name.empty() ? "-" : name.c_str());
}

void FrameLog::NoteHold(double milliseconds) {
  if (current) std::fprintf(current->m_file, "hold %lld %.3f\n", current->m_wakeMs, milliseconds);
}

void FrameLog::NoteShown(long long at) {
  using namespace std::chrono;
  if (!at) at = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  if (current) std::fprintf(current->m_file, "shown %lld\n", at);
}

void FrameLog::NoteMenuShown() {
  if (current) std::fprintf(current->m_file, "menu %lld\n", current->m_wakeMs);
}

}  // namespace dotloom
