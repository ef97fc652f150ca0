#ifndef MODALCHECK_LINETOKENS_H
#define MODALCHECK_LINETOKENS_H

#include <optional>
#include <string_view>

// The tokens of a value line: the runs of bytes between space characters. Only the space
// separates (not a tab, not a NUL); the line feed stays in the last token.
class LineTokens {
  public:
    LineTokens(const char* begin, const char* end) : cursor(begin), end(end) {}

    // Gives the next token, or nothing when the line has no more.
    std::optional<std::string_view> next() {
        while (cursor != end && *cursor == ' ')
            ++cursor;
        if (cursor == end)
            return std::nullopt;
        const char* first = cursor;
        while (cursor != end && *cursor != ' ')
            ++cursor;
        return std::string_view(first, static_cast<std::size_t>(cursor - first));
    }

  private:
    const char* cursor;
    const char* end;
};

#endif
