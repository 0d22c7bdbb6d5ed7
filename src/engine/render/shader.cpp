#include "engine/render/shader.h"

#include <sstream>
#include <stdexcept>

#include "base/bytes.h"
#include "base/enum_names.h"
#include "base/strings.h"
#include "engine/assets/embedded_files.h"

namespace dotloom {
namespace {

const EnumTable<BlendMode> kBlendModes = {{BlendMode::Alpha, "alpha"},
                                          {BlendMode::Additive, "additive"},
                                          {BlendMode::Multiply, "multiply"},
                                          {BlendMode::Off, "off"}};
const EnumTable<DepthMode> kDepthModes = {
    {DepthMode::Test, "test"}, {DepthMode::Write, "write"}, {DepthMode::Off, "off"}};
const EnumTable<CullMode> kCullModes = {{CullMode::Off, "off"}, {CullMode::Back, "back"}, {CullMode::Front, "front"}};

// A missing word or one outside the table leaves the mode as it was and answers false, which the
// constructor turns into an exception.
template <class E>
bool ReadMode(std::istream& words, const EnumTable<E>& table, E& mode) {
  std::string word;
  words >> word;
  const auto found = std::ranges::find(table, word, &std::pair<E, std::string_view>::second);
  if (found != table.end()) mode = found->first;
  return found != table.end();
}

// Takes up to four numbers and stops at the first word that is not one. Components without a
// number keep their value: '1 0.5' sets x and y and leaves z and w.
bool ReadVector(std::istream& words, Vec4& value) {
  int count = 0;
  for (float number = 0; count < Vec4::length() && words >> number;) value[count++] = number;
  return count > 0;
}

}  // namespace

std::string Shader::ReadFile(const std::string& name) {
  const std::optional<Bytes> bytes = EmbeddedFiles::Source()->Read("shaders/" + name + ".glsl");
  if (!bytes) throw std::runtime_error("There is no shader '" + name + "'");
  return std::string(AsText(*bytes));
}

std::shared_ptr<const Shader> Shader::Load(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const Shader>> loaded;
  if (const auto found = loaded.find(name); found != loaded.end()) return found->second;
  // The shader is built before anything is stored, so a name that throws leaves no entry and is
  // tried afresh next time.
  return loaded.emplace(name, std::make_shared<Shader>(name, ReadFile(name))).first->second;
}

Shader::Shader(std::string name, std::string_view source) : m_name(std::move(name)) {
  constexpr std::string_view kPragma = "#pragma ", kInclude = "#pragma include ";
  std::istringstream lines{std::string(source)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.starts_with(kInclude)) {
      // The included lines go in as they are, and the count of the includer's own lines resumes after them.
      m_code += ReadFile(std::string(Trim(line.substr(kInclude.size())))) + "\n#line " + std::to_string(number + 1);
    } else if (!line.starts_with(kPragma)) {
      m_code += line;
    } else if (!ReadPragma(line.substr(kPragma.size()))) {
      throw std::runtime_error("Shader '" + m_name + "': cannot read '" + line + "'");
    }
    m_code += '\n';  // For a pragma too, so that the compiler's line numbers hold.
  }
  // A faded draw would still write depth.
  if (!m_fade.empty() && m_depth == DepthMode::Write)
    throw std::runtime_error("Shader '" + m_name + "': writes depth, so it cannot fade to nothing");
}

Vec4 Shader::Default(std::string_view property) const {
  const auto found = m_defaults.find(property);
  return found == m_defaults.end() ? Vec4() : found->second;
}

bool Shader::ReadPragma(const std::string& line) {
  std::istringstream words(line);
  std::string subject;
  words >> subject;
  if (subject == "queue") return static_cast<bool>(words >> m_queue);
  if (subject == "blend") return ReadMode(words, kBlendModes, m_blend);
  if (subject == "depth") return ReadMode(words, kDepthModes, m_depth);
  if (subject == "cull") return ReadMode(words, kCullModes, m_cull);
  if (subject == "fade") return static_cast<bool>(words >> m_fade);
  std::string property;
  return subject == "default" && words >> property && ReadVector(words, m_defaults[property]);
}

}  // namespace dotloom
