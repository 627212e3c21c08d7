#include "engine/net/Md5.h"

#include <gtest/gtest.h>

namespace {

struct Vector {
    const char* input;
    const char* digest;
};

// The test suite published with the algorithm.
constexpr Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, PublishedVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(engine::Md5Hex(v.input), v.digest) << "input \"" << v.input << "\"";
    }
}

TEST(Md5Test, HashesEveryByteIncludingNulAndMultiByteText) {
    // A string_view with an embedded NUL must not be cut short, and UTF-8 is hashed as bytes.
    EXPECT_NE(engine::Md5Hex(std::string_view("a\0b", 3)), engine::Md5Hex("a"));
    EXPECT_EQ(engine::Md5Hex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
    EXPECT_EQ(engine::Md5Hex("\xE3\x81\x82"), "8c0c3027e3cfc3d644caab3847a505b0");
}

}  // namespace
