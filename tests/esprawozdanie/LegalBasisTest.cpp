#include "editor/esprawozdanie/LegalBasis.h"

#include <gtest/gtest.h>

namespace bilvor {
namespace {

TEST(LegalBasis, SplitsArticleParagraphPointLetter) {
    struct {
        const char* Text;
        TLegalBasisParts Parts;
    } cases[] = {
        {"art. 12 ust. 4 pkt 3 lit. a", {"12", "4", "3", "a"}},
        {"Art. 16 UST. 1 PKT 28", {"16", "1", "28", ""}},
        {"art. 7", {"7", "", "", ""}},
        {"art.15 ust.1", {"15", "1", "", ""}},
        {"art. 12 ust. 4 pkt 3 lit. a zdanie drugie", {"12", "4", "3", "a"}},
        // The abbreviations go also inside words.
        {"artykuł 5", {"ykuł", "5", "", ""}},
        // Two passes over double blanks leave one of five blanks in a row as an empty part.
        {"12     4", {"12", "", "4", ""}},
        {"", {"", "", "", ""}},
        {"  art.  ", {"", "", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegalBasisParts(c.Text), c.Parts) << c.Text;
}

} // namespace
} // namespace bilvor
