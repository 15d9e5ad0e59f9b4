/*
 * A small XML reader that turns UTF-8 bytes into a tree of TXmlElement with namespaces resolved,
 * plus a Base64 decoder. ReadXmlDocument runs a TXmlReader over the bytes under the given limits.
 * The reader checks size and encoding, validates every character once, and skips the declaration,
 * comments and instructions. It then builds the tree in Element with a stack of its own. Namespace
 * bindings live in one vector that each start tag pushes onto and each closing tag trims back, so
 * lookups see the innermost binding first. Every fault is thrown as TXmlFault and becomes the
 * error text.
 */
#include "editor/esprawozdanie/XmlTree.h"

#include "editor/base/Utf8.h"

#include <algorithm>
#include <cstring>

namespace bilvor {

// The first child in document order whose local name matches, whatever its namespace; null when
// there is none.
const TXmlElement* TXmlElement::Child(std::string_view localName) const {
    for (const TXmlElement& child : Children)
        if (child.LocalName == localName)
            return &child;
    return nullptr;
}

// Matched by the name as written, prefix included (for example "xmlns:xsi"). It gives an empty
// string both when the attribute is absent and when its value is empty.
std::string TXmlElement::Attribute(std::string_view name) const {
    for (const auto& [key, value] : Attributes)
        if (key == name)
            return value;
    return {};
}

namespace {

// The namespace of the "xml" prefix, which XML binds without any declaration.
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Every byte of 0x80 and above counts as a name character, so multibyte UTF-8 letters pass without
// decoding. CheckCharacters has already validated them.
bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// The XML 1.0 character ranges: surrogates, U+FFFE and U+FFFF are excluded.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Thrown inside the reader only; ReadXmlDocument turns it into the error text.
struct TXmlFault {
    std::string Message;
};

class TXmlReader {
public:
    // S and Limits are held as a view and a reference, so the bytes and the limits must outlive
    // the reader.
    TXmlReader(std::string_view text, const TXmlLimits& limits) : S(text), Limits(limits) {}

    // The order matters: the size limit comes first, then the BOM and the whole-text character
    // check, so later steps may take every byte as valid. A declaration is recognised only when
    // "<?xml" is followed by a blank, so "<?xml-stylesheet" goes to Misc as an instruction.
    TXmlElement Read() {
        if (S.size() > Limits.MaxBytes)
            Fail("plik jest większy niż " + std::to_string(Limits.MaxBytes >> 20) + " MB");
        if (S.size() >= 2 && ((S[0] == '\xFF' && S[1] == '\xFE') || (S[0] == '\xFE' && S[1] == '\xFF')))
            Fail("plik jest zapisany w UTF-16, a odczytywane są tylko pliki w UTF-8");
        if (S.substr(0, 3) == "\xEF\xBB\xBF")
            Pos = 3;
        CheckCharacters();
        if (Starts("<?xml") && Pos + 5 < S.size() && IsBlank(S[Pos + 5]))
            Declaration();
        Misc();
        if (Pos >= S.size() || S[Pos] != '<')
            Fail("brak elementu głównego dokumentu");
        TXmlElement root = Element();
        Misc();
        if (Pos < S.size())
            Fail("tekst po zakończeniu elementu głównego");
        return root;
    }

private:
    struct TBinding {
        std::string Prefix, Uri;
    };

    // The message carries the line of Pos, so a caller that finds a fault elsewhere moves Pos
    // there first, as CheckCharacters does.
    [[noreturn]] void Fail(const std::string& what) const {
        throw TXmlFault{"linia " + std::to_string(LineAt(Pos)) + ": " + what};
    }
    // Counts from the start on each call; it runs only once, on failure, while element lines use
    // the cached CurrentLine.
    int LineAt(std::size_t pos) const {
        pos = std::min(pos, S.size());
        return 1 +
               static_cast<int>(std::count(S.begin(), S.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    }
    // The line of Pos, counted on from the last time it was asked for, as Pos only moves forward.
    int CurrentLine() {
        const std::size_t pos = std::min(Pos, S.size());
        // The cache of Counted and Line assumes Pos never moves back between calls; only text past
        // Counted is scanned.
        if (pos > Counted) {
            Line += static_cast<int>(std::count(S.begin() + static_cast<std::ptrdiff_t>(Counted),
                                                S.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
            Counted = pos;
        }
        return Line;
    }
    bool Starts(std::string_view what) const { return S.substr(Pos, what.size()) == what; }
    void Expect(std::string_view what) {
        if (!Starts(what))
            Fail("oczekiwano \"" + std::string(what) + "\"");
        Pos += what.size();
    }
    void SkipBlanks() {
        while (Pos < S.size() && IsBlank(S[Pos]))
            ++Pos;
    }

    // Every character must be one XML allows, in well-formed UTF-8.
    void CheckCharacters() {
        for (std::size_t pos = Pos; pos < S.size();) {
            const unsigned char c = static_cast<unsigned char>(S[pos]);
            if (c < 0x80) {
                // Control characters other than tab, LF and CR are refused, for example 0x00 or
                // 0x1B.
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    Pos = pos;
                    Fail("znak niedozwolony w XML (kod " + std::to_string(c) + ")");
                }
                ++pos;
                continue;
            }
            const std::size_t start = pos;
            const char32_t cp = NextCodePoint(S, pos);
            // A decoded U+FFFD is accepted only when the bytes themselves spell it (EF BF BD); any
            // other U+FFFD is taken as a malformed sequence.
            const bool replacementWritten = S.substr(start, 3) == "\xEF\xBF\xBD";
            if ((cp == kReplacementChar && !replacementWritten) || !IsXmlChar(cp)) {
                Pos = start;
                Fail("tekst nie jest zapisany w UTF-8");
            }
        }
    }

    std::string Name() {
        const std::size_t start = Pos;
        if (Pos >= S.size() || !IsNameStart(static_cast<unsigned char>(S[Pos])))
            Fail("oczekiwano nazwy");
        while (Pos < S.size() && IsNameChar(static_cast<unsigned char>(S[Pos])))
            ++Pos;
        return std::string(S.substr(start, Pos - start));
    }

    // Only the encoding pseudo-attribute is examined, and without case: "utf-8" and "UTF8" pass,
    // "ISO-8859-2" fails. A declaration with no encoding is accepted.
    void Declaration() {
        const std::size_t end = S.find("?>", Pos);
        if (end == std::string_view::npos)
            Fail("niezakończona deklaracja XML");
        const std::string_view declaration = S.substr(Pos, end - Pos);
        const std::size_t encoding = declaration.find("encoding");
        if (encoding != std::string_view::npos) {
            // The value starts at the first quote of either kind after "encoding" and ends at the
            // same quote character.
            std::size_t q = declaration.find_first_of("\"'", encoding);
            const std::size_t close =
                q == std::string_view::npos ? q : declaration.find(declaration[q], q + 1);
            if (close == std::string_view::npos)
                Fail("nieprawidłowa deklaracja kodowania");
            const std::string name(declaration.substr(q + 1, close - q - 1));
            std::string upper = name;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if (upper != "UTF-8" && upper != "UTF8")
                Fail("kodowanie " + name + " nie jest obsługiwane (tylko UTF-8)");
        }
        Pos = end + 2;
    }

    // Comments, processing instructions and blanks between the parts of the document.
    void Misc() {
        // A DOCTYPE is refused, so no entities other than the five predefined ones and character
        // references can exist in the document.
        for (;;) {
            SkipBlanks();
            if (Starts("<!--"))
                Comment();
            else if (Starts("<?"))
                Instruction();
            else if (Starts("<!DOCTYPE") || Starts("<!doctype"))
                Fail("deklaracja typu dokumentu (DTD) nie jest dopuszczalna");
            else
                return;
        }
    }
    void Comment() {
        // The search starts after "<!--", so "<!-->" is not taken as a closed comment.
        const std::size_t end = S.find("-->", Pos + 4);
        if (end == std::string_view::npos)
            Fail("niezakończony komentarz");
        Pos = end + 3;
    }
    void Instruction() {
        const std::size_t end = S.find("?>", Pos + 2);
        if (end == std::string_view::npos)
            Fail("niezakończona instrukcja przetwarzania");
        Pos = end + 2;
    }

    // Character data up to the next markup, or an attribute value up to its quote, with the
    // references replaced.
    void AppendText(std::string& out, std::string_view raw) {
        // It appends to out, so text pieces split by comments or child elements run together into
        // one string. The length limit is checked on the whole accumulated text.
        std::size_t i = 0;
        while (i < raw.size()) {
            const std::size_t amp = raw.find('&', i);
            out.append(raw.substr(i, amp == std::string_view::npos ? amp : amp - i));
            if (amp == std::string_view::npos)
                break;
            const std::size_t semi = raw.find(';', amp);
            // The text between & and ; may hold at most 11 characters; "&#261;" fits easily.
            if (semi == std::string_view::npos || semi - amp > 12)
                Fail("nieprawidłowe odwołanie do encji");
            const std::string_view ref = raw.substr(amp + 1, semi - amp - 1);
            if (ref == "lt")
                out += '<';
            else if (ref == "gt")
                out += '>';
            else if (ref == "amp")
                out += '&';
            else if (ref == "quot")
                out += '"';
            else if (ref == "apos")
                out += '\'';
            else if (!ref.empty() && ref[0] == '#')
                out += CharacterReference(ref.substr(1));
            else
                Fail("nieznana encja &" + std::string(ref) + "; (encje spoza XML nie są wczytywane)");
            i = semi + 1;
        }
        if (out.size() > Limits.MaxTextBytes)
            Fail("zbyt długi tekst");
    }
    // "&#261;" and "&#x105;" both give 'ą' in UTF-8. Only a lowercase 'x' marks hex. The 0x10FFFF
    // check after each digit stops a long digit string before it can wrap the value.
    std::string CharacterReference(std::string_view digits) {
        const bool hex = !digits.empty() && digits[0] == 'x';
        if (hex)
            digits.remove_prefix(1);
        if (digits.empty())
            Fail("nieprawidłowe odwołanie do znaku");
        unsigned long value = 0;
        for (const char c : digits) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                Fail("nieprawidłowe odwołanie do znaku");
            value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            if (value > 0x10FFFF)
                Fail("nieprawidłowe odwołanie do znaku");
        }
        if (!IsXmlChar(static_cast<char32_t>(value)))
            Fail("odwołanie do znaku niedozwolonego w XML");
        std::string out;
        AppendUtf8(out, static_cast<char32_t>(value));
        return out;
    }

    // The namespace of a prefix ("" for the default), looked up from the innermost declaration.
    std::optional<std::string> Resolve(std::string_view prefix) const {
        if (prefix == "xml")
            return std::string(kXmlNamespace);
        for (auto it = Bindings.rbegin(); it != Bindings.rend(); ++it)
            if (it->Prefix == prefix)
                return it->Uri;
        if (prefix.empty())
            return std::string();
        return std::nullopt;
    }
    // This runs after StartTag has pushed the element's own bindings, so an xmlns on the element
    // applies to its own name. Attribute names are left as written.
    void Qualify(TXmlElement& element) const {
        const std::size_t colon = element.Name.find(':');
        const std::string prefix = colon == std::string::npos ? std::string() : element.Name.substr(0, colon);
        element.LocalName = colon == std::string::npos ? element.Name : element.Name.substr(colon + 1);
        const std::optional<std::string> uri = Resolve(prefix);
        if (!uri)
            Fail("niezadeklarowany prefiks przestrzeni nazw \"" + prefix + "\"");
        element.Namespace = *uri;
    }

    // The start tag from Pos ("<" already seen); true when the element is empty ("/>").
    bool StartTag(TXmlElement& element, std::size_t& bindingsAdded) {
        element.Line = CurrentLine();
        ++Pos;
        element.Name = Name();
        for (;;) {
            const std::size_t before = Pos;
            SkipBlanks();
            if (Starts("/>")) {
                Pos += 2;
                return true;
            }
            if (Starts(">")) {
                ++Pos;
                return false;
            }
            // No blank was consumed since the previous attribute, as in a="1"b="2".
            if (Pos == before)
                Fail("oczekiwano odstępu przed atrybutem");
            std::string name = Name();
            SkipBlanks();
            Expect("=");
            SkipBlanks();
            if (Pos >= S.size() || (S[Pos] != '"' && S[Pos] != '\''))
                Fail("wartość atrybutu musi być w cudzysłowie");
            const char quote = S[Pos++];
            const std::size_t end = S.find(quote, Pos);
            if (end == std::string_view::npos)
                Fail("niezakończona wartość atrybutu");
            const std::string_view raw = S.substr(Pos, end - Pos);
            if (raw.find('<') != std::string_view::npos)
                Fail("znak \"<\" w wartości atrybutu");
            std::string value;
            AppendText(value, raw);
            Pos = end + 1;
            // Duplicates are found by the written name only.
            for (const auto& [existing, unused] : element.Attributes)
                if (existing == name)
                    Fail("powtórzony atrybut " + name);
            if (name == "xmlns") {
                Bindings.push_back({"", value});
                ++bindingsAdded;
            } else if (name.rfind("xmlns:", 0) == 0) {
                // A prefix may not be bound to an empty namespace, while the default (plain xmlns)
                // may be.
                if (value.empty())
                    Fail("pusta przestrzeń nazw prefiksu " + name.substr(6));
                Bindings.push_back({name.substr(6), value});
                ++bindingsAdded;
            }
            element.Attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    // The element at Pos with everything inside it. Open elements are kept on a stack of their own,
    // so that the depth of the document never becomes the depth of the program's calls.
    TXmlElement Element() {
        // Bindings holds how many namespace bindings this element's start tag pushed.
        struct TOpen {
            TXmlElement Element;
            std::size_t Bindings = 0;
        };
        std::vector<TOpen> open;
        TXmlElement finished;
        // begin returns false for an empty element, which it leaves in finished. It returns true
        // when the element was pushed open. Elements counts every element of the document against
        // MaxElements.
        const auto begin = [&]() -> bool {
            if (++Elements > Limits.MaxElements)
                Fail("zbyt wiele elementów");
            TOpen next;
            const bool empty = StartTag(next.Element, next.Bindings);
            Qualify(next.Element);
            if (empty) {
                // An empty element has no children to see its bindings, so they are dropped at
                // once.
                Bindings.resize(Bindings.size() - next.Bindings);
                finished = std::move(next.Element);
                return false;
            }
            // Only elements that stay open count toward depth. With MaxDepth 2, a third open level
            // fails, but an empty tag at that level is still accepted.
            if (static_cast<int>(open.size()) >= Limits.MaxDepth)
                Fail("zbyt głęboko zagnieżdżone elementy (ponad " + std::to_string(Limits.MaxDepth) + ")");
            open.push_back(std::move(next));
            return true;
        };
        // place returns true only when the stack is empty, that is when the root has just been
        // closed.
        const auto place = [&](TXmlElement&& element) -> bool {
            if (open.empty()) {
                finished = std::move(element);
                return true;
            }
            open.back().Element.Children.push_back(std::move(element));
            return false;
        };
        // A root written as an empty tag is the whole tree.
        if (!begin())
            return finished;
        for (;;) {
            // The stack is never empty here, since the loop returns as soon as the root closes.
            if (Pos >= S.size())
                Fail("niezakończony element " + open.back().Element.Name);
            if (S[Pos] != '<') {
                // The text runs to the next '<' or to the end of input. At the end, the next pass
                // fails with an unclosed element.
                const std::size_t end = std::min(S.find('<', Pos), S.size());
                const std::string_view raw = S.substr(Pos, end - Pos);
                if (raw.find("]]>") != std::string_view::npos)
                    Fail("niedozwolony ciąg \"]]>\"");
                AppendText(open.back().Element.Text, raw);
                Pos = end;
            } else if (Starts("</")) {
                Pos += 2;
                TOpen& current = open.back();
                if (Name() != current.Element.Name)
                    Fail("znacznik zamykający nie pasuje do elementu " + current.Element.Name);
                SkipBlanks();
                Expect(">");
                // The closing element's bindings are popped before it is placed, so its siblings
                // do not see them.
                Bindings.resize(Bindings.size() - current.Bindings);
                TXmlElement done = std::move(current.Element);
                open.pop_back();
                if (place(std::move(done)))
                    return finished;
            } else if (Starts("<!--")) {
                Comment();
            } else if (Starts("<![CDATA[")) {
                const std::size_t end = S.find("]]>", Pos + 9);
                if (end == std::string_view::npos)
                    Fail("niezakończona sekcja CDATA");
                // CDATA is appended raw, with no references replaced, into the same Text as the
                // element's other character data.
                open.back().Element.Text.append(S.substr(Pos + 9, end - Pos - 9));
                if (open.back().Element.Text.size() > Limits.MaxTextBytes)
                    Fail("zbyt długi tekst");
                Pos = end + 3;
            } else if (Starts("<?")) {
                Instruction();
            } else if (Starts("<!")) {
                Fail("deklaracja niedozwolona wewnątrz dokumentu");
            } else if (!begin()) {
                place(std::move(finished));
            }
        }
    }

    std::string_view S;
    const TXmlLimits& Limits;
    std::size_t Pos = 0;
    std::size_t Elements = 0;
    std::size_t Counted = 0;
    int Line = 1;
    std::vector<TBinding> Bindings;
};

// Only the standard alphabet is accepted; the URL-safe '-' and '_' give -1 and fail decoding.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

// Only reader faults and running out of memory become error text; any other exception passes to
// the caller.
std::optional<TXmlElement> ReadXmlDocument(std::string_view bytes, std::string& error,
                                           const TXmlLimits& limits) {
    try {
        return TXmlReader(bytes, limits).Read();
    } catch (const TXmlFault& fault) {
        error = fault.Message;
    } catch (const std::bad_alloc&) {
        error = "za mało pamięci, by odczytać plik";
    }
    return std::nullopt;
}

// Blanks anywhere are skipped, '=' may only end the text, and the output stops at maxBytes.
// Example: "TWE=" gives T=19, W=22, E=4. After 12 bits 'M' is emitted, after 18 bits 'a', and the
// last 2 zero bits are dropped, so the result is "Ma".
std::optional<std::string> DecodeBase64(std::string_view text, std::size_t maxBytes) {
    std::string out;
    // The reservation is capped at maxBytes, so a huge input never reserves more than may be
    // produced.
    out.reserve(std::min(text.size() / 4 * 3, maxBytes));
    unsigned buffer = 0;
    int bits = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (const char c : text) {
        if (IsBlank(c))
            continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int value = Base64Value(c);
        // Any symbol after '=' fails, as in "TQ=A".
        if (value < 0 || padding > 0)
            return std::nullopt;
        ++symbols;
        // Only the low bits of buffer are ever read, so the bits shifted past its top do not
        // matter.
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (out.size() >= maxBytes)
                return std::nullopt;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // Symbols including padding must come in groups of four: "TQ==" passes, while "TQ" and "T==="
    // fail.
    if (symbols % 4 != 0 || padding > 2)
        return std::nullopt;
    return out;
}

} // namespace bilvor
