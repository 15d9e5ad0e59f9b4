#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bilvor {

// A text that most of its owners leave empty: one pointer while empty, a string of its own once set.
// Cell properties keep their seldom used texts so, since a large workbook has hundreds of thousands
// of cells.
class TRareString {
public:
    TRareString() = default;
    // Copies of cell properties are frequent (every cell given its own takes a copy of the defaults),
    // and an empty text costs nothing to copy.
    TRareString(const TRareString& other)
        : Text(other.empty() ? nullptr : std::make_unique<std::string>(*other.Text)) {}
    TRareString(TRareString&&) noexcept = default;
    TRareString& operator=(const TRareString& other) {
        if (this == &other)
            return *this;
        if (other.empty())
            Text.reset();
        else if (Text)
            *Text = *other.Text;
        else
            Text = std::make_unique<std::string>(*other.Text);
        return *this;
    }
    TRareString& operator=(TRareString&&) noexcept = default;
    TRareString& operator=(std::string text) {
        if (text.empty())
            Text.reset();
        else if (Text)
            *Text = std::move(text);
        else
            Text = std::make_unique<std::string>(std::move(text));
        return *this;
    }
    TRareString& operator=(std::string_view text) { return *this = std::string(text); }
    TRareString& operator=(const char* text) { return *this = std::string(text); }

    const std::string& Str() const {
        static const std::string kEmpty;
        return Text ? *Text : kEmpty;
    }
    operator const std::string&() const { return Str(); }
    operator std::string_view() const { return Str(); }
    bool empty() const { return !Text || Text->empty(); }
    void clear() { Text.reset(); }

    // Every cell read from a file is compared with the defaults, whose rare texts are all empty.
    friend bool operator==(const TRareString& a, const TRareString& b) {
        return a.empty() ? b.empty() : !b.empty() && *a.Text == *b.Text;
    }
    friend bool operator==(const TRareString& a, std::string_view b) { return a.Str() == b; }

private:
    std::unique_ptr<std::string> Text;
};

} // namespace bilvor
