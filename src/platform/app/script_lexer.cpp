/*
 * Turns one script line into words, and a word into a typed value. The tokenizer walks the line
 * once and finishes a word at a blank or at the end of the line, remembering whether a part of it
 * was quoted. The value parser relies on that mark: quoted text is a string before anything else
 * is tried, and other words are tested as a keyword, a vector, an integer and then a decimal.
 * Nothing is kept between calls.
 */
#include "platform/app/script_lexer.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace sl {

bool TokenizeScriptLine(const std::string& line, std::vector<ScriptToken>& out, std::string& error) {
    out.clear();
    ScriptToken cur;
    // Kept apart from the text so that `""` still yields a word, one with empty text.
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            inWord = true;
            cur.quoted = true;
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                char q = line[i];
                // Before any other character a backslash is plain text, so `\n` within quotes
                // stays two characters.
                if (q == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    cur.text += line[++i];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    cur.text += q;
                }
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return false;
            }
        } else if (c == '(' && !inWord) {
            // A vector literal keeps its blanks: (1, 2.5, 0).
            size_t close = line.find(')', i);
            if (close == std::string::npos) {
                error = "a vector ( ... ) is not closed";
                return false;
            }
            // The word stays open after the bracket, so `(1, 2)x` becomes one word, which then
            // parses as no vector.
            cur.text = line.substr(i, close - i + 1);
            inWord = true;
            i = close;
        } else if (c == '#' && !inWord) {
            break;  // a comment starts where a word would; `type:Car#2` keeps its #
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) out.push_back(std::move(cur));
            cur = {};
            inWord = false;
        } else {
            inWord = true;
            cur.text += c;
        }
    }
    if (inWord) out.push_back(std::move(cur));
    return true;
}

bool ParseScriptInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    // strtoll reports overflow through errno and does not reset it on success, so a stale ERANGE
    // would refuse good numbers.
    errno = 0;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return errno != ERANGE;
}

// Accepts `5`, `.5` and `5.` but no exponent, nan or inf. A very long run of digits can still come
// out as infinity.
bool ParseScriptFloat(const std::string& text, double& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (size_t k = i; k < text.size(); ++k) {
        char c = text[k];
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c == '.' && !dot)
            dot = true;
        else
            return false;
    }
    if (!digits) return false;
    out = std::strtod(text.c_str(), nullptr);
    return true;
}

bool ParseScriptValue(const ScriptToken& t, Value& out) {
    if (t.quoted) {
        out = Value(t.text);
        return true;
    }
    if (t.text == "true" || t.text == "false") {
        out = Value(t.text == "true");
        return true;
    }
    if (t.text == "none") {
        out = Value();
        return true;
    }
    if (t.text.size() >= 2 && t.text.front() == '(' && t.text.back() == ')') {
        float parts[3] = {0, 0, 0};
        int count = 0;
        size_t start = 1;
        for (;;) {
            // In `(1, 2.5, 0)` the commas are at 2 and 7, so the parts are `1`, ` 2.5` and ` 0`,
            // trimmed before parsing. A blank part trims to nothing and fails as a number.
            size_t comma = t.text.find(',', start);
            size_t end = comma == std::string::npos ? t.text.size() - 1 : comma;
            std::string part = t.text.substr(start, end - start);
            part.erase(0, part.find_first_not_of(" \t"));
            part.erase(part.find_last_not_of(" \t") + 1);
            double d = 0;
            // The count is tested before the store below, so a fourth part cannot run past the
            // array.
            if (count == 3 || !ParseScriptFloat(part, d)) return false;
            parts[count++] = static_cast<float>(d);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (count == 2)
            out = Value(Vector2{parts[0], parts[1]});
        else if (count == 3)
            out = Value(Vector3{parts[0], parts[1], parts[2]});
        else
            return false;
        return true;
    }
    long long i = 0;
    // `5` is an int and `5.0` a float; an integer beyond 32 bits is refused, not turned into a
    // float.
    if (ParseScriptInt(t.text, i)) {
        if (i < INT32_MIN || i > INT32_MAX) return false;
        out = Value(static_cast<int>(i));
        return true;
    }
    double f = 0;
    if (t.text.find('.') != std::string::npos && ParseScriptFloat(t.text, f)) {
        out = Value(f);
        return true;
    }
    return false;
}

}  // namespace sl
