// The MD5 digest of a text, for names and cache keys. It is no protection against tampering.
#pragma once

#include <string>
#include <string_view>

namespace dotloom {

namespace Md5Converter {

// 32 lower-case hexadecimal digits. Each UTF-16 unit outside ASCII counts as a question mark.
std::string CreateMD5(std::string_view input);

}  // namespace Md5Converter

}  // namespace dotloom
