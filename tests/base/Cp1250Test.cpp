/*
 * Checks the Windows-1250 conversions: every byte against the system's iconv, the round trip of
 * every defined byte and of Polish text, letters placed anywhere around runs of ASCII, and the
 * report of characters the encoding cannot hold.
 */
#include "editor/base/Cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace bilvor {
namespace {

// The system's iconv knows Windows-1250; our own table must agree with it on every defined byte.
std::optional<std::string> IconvDecode(unsigned char byte) {
    // A converter that cannot be opened makes this byte count as undefined, the same as a byte
    // iconv rejects below.
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    // Eight output bytes leave room for any single character in UTF-8, which takes at most four.
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1))
        return std::nullopt;
    // iconv advanced outPtr past the bytes it wrote, so [out, outPtr) is exactly the decoded text.
    return std::string(out, outPtr);
}

TEST(Cp1250, AgreesWithIconvOnEveryByte) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string ours = Cp1250ToUtf8(std::string(1, static_cast<char>(byte)));
        const auto reference = IconvDecode(static_cast<unsigned char>(byte));
        // Where iconv defines the byte our text must match it; elsewhere ours must give the same
        // three bytes for every undefined byte.
        if (reference)
            EXPECT_EQ(ours, *reference) << "byte " << byte;
        else
            EXPECT_EQ(ours, "\xEF\xBF\xBD") << "undefined byte " << byte;
    }
}

TEST(Cp1250, RoundTripsEveryDefinedByte) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string original(1, static_cast<char>(byte));
        const std::string text = Cp1250ToUtf8(original);
        // Undefined bytes all decode to the same three bytes, so encoding those back cannot tell
        // which byte they came from and is not tested.
        if (text == "\xEF\xBF\xBD")
            continue;
        const TEncodeResult encoded = Utf8ToCp1250(text);
        EXPECT_TRUE(encoded.Ok()) << "byte " << byte;
        EXPECT_EQ(encoded.Bytes, original) << "byte " << byte;
    }
}

TEST(Cp1250, PolishTextRoundTrips) {
    const std::string text = "Zażółć gęślą jaźń – ŻÓŁĆ „cudzysłów” €";
    const TEncodeResult encoded = Utf8ToCp1250(text);
    ASSERT_TRUE(encoded.Ok());
    // Every one of the 38 characters, Polish letters, dash, quotes and euro sign included, becomes
    // exactly one byte.
    EXPECT_EQ(encoded.Bytes.size(), 38u);
    EXPECT_EQ(Cp1250ToUtf8(encoded.Bytes), text);
}

// Runs of ASCII are passed over several bytes at a time: a Polish letter at every place within and
// around such a step, and at both ends, is still converted.
TEST(Cp1250, LettersAtEveryPlaceOfALongAsciiRunRoundTrip) {
    // Lengths 0 to 20 with the letter at each position 0..length, so it sits first, last and at
    // every offset inside a run of 'x'.
    for (std::size_t length = 0; length <= 20; ++length)
        for (std::size_t at = 0; at <= length; ++at) {
            std::string bytes(length, 'x');
            bytes.insert(at, "\xB9"); // ą
            std::string expected(length, 'x');
            expected.insert(at, "ą");
            EXPECT_EQ(Cp1250ToUtf8(bytes), expected) << length << " " << at;
            const TEncodeResult encoded = Utf8ToCp1250(expected);
            EXPECT_TRUE(encoded.Ok());
            EXPECT_EQ(encoded.Bytes, bytes) << length << " " << at;
        }
}

TEST(Cp1250, ReportsCharactersItCannotHold) {
    // Each character outside the encoding is collected in order into Unencodable and written as
    // '?', while the encodable ones around it, ą included, are still converted.
    const TEncodeResult encoded = Utf8ToCp1250("a→b日ą");
    EXPECT_FALSE(encoded.Ok());
    EXPECT_EQ(encoded.Unencodable, "→日");
    EXPECT_EQ(encoded.Bytes, "a?b?\xB9");
    EXPECT_FALSE(FitsCp1250("→"));
    EXPECT_TRUE(FitsCp1250("Łódź"));
}

} // namespace
} // namespace bilvor
