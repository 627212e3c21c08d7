#pragma once
// MD5 digests, for the checksums and signatures the game's servers expect. Not for secrets.

#include <string>
#include <string_view>

namespace engine {

// Lower-case hexadecimal MD5 of the bytes given; empty (with a logged error) only if the
// crypto library cannot compute it.
std::string Md5Hex(std::string_view utf8);

}  // namespace engine
