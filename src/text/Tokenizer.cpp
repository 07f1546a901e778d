/*
 * Splits text into typed tokens in one pass from left to right. A shared symbol table maps texts
 * to types: the constructor fills it with the operators, and words registered later get the types
 * after them. Tokenize picks a rule by the first character; the scanners fill the token and answer
 * where to go on, always past their start, so the loop ends.
 */
#include "text/Tokenizer.h"

#include <climits>
#include <cstdlib>

#include "core/Log.h"

namespace {

// In type order from TOKEN_FIRST_SYMBOL on.
constexpr const char* kOperators[] = {"(", ")", "[", "]", "{", "}", ":", ".", "+", "-",
                                      ";", ",", "*", "/", "|", "#", "=", "<", ">", "!"};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Latin-1: the German umlauts and sharp s are word characters too.
bool IsWordChar(unsigned char c) {
    // The codes are Latin-1. In UTF-8 these letters are pairs such as C3 BC, neither of them
    // listed, so they would break a word apart.
    if (IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    switch (c) {
    case 0xE4:
    case 0xF6:
    case 0xFC:
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF: return true;
    default: return false;
    }
}

// Line breaks are not blanks, because they become tokens.
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Decimal digits to int32; values past the range saturate, as atoi answers them.
int32_t DigitsToInt(std::string_view digits) {
    int64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the number:
        // 2147483648 answers 2147483647.
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

Tokenizer::Tokenizer() { RegisterOperators(); }

int Tokenizer::Register(const std::string& text, int type) {
    // Overwrites an existing entry and resets its count, so GetTokenId and AddToken look the text
    // up first.
    symbols[text] = Symbol{type, 1};
    if (type > largestType) largestType = type;
    return type;
}

int Tokenizer::GetTokenId(const std::string& text) {
    auto it = symbols.find(text);
    if (it != symbols.end()) {
        ++it->second.useCount;
        return it->second.type;
    }
    // One past the largest type so far, so a new word never shares a type registered before.
    return Register(text, symbols.empty() ? 1 : largestType + 1);
}

int Tokenizer::AddToken(int type, const std::string& text) {
    auto it = symbols.find(text);
    if (it != symbols.end()) {
        ++it->second.useCount;
        // A known text keeps its type; the one passed in is ignored, so callers should use the
        // answer.
        return it->second.type;
    }
    return Register(text, type);
}

void Tokenizer::RegisterOperators() {
    if (!symbols.empty()) return;
    int type = TOKEN_FIRST_SYMBOL;
    for (const char* op : kOperators) Register(op, type++);
}

int Tokenizer::UseCount(const std::string& text) const {
    auto it = symbols.find(text);
    // find, unlike operator[], adds no entry. The count is of registrations; Tokenize does not
    // raise it.
    return it == symbols.end() ? 0 : it->second.useCount;
}

int Tokenizer::TypeOf(const std::string& text) const {
    auto it = symbols.find(text);
    return it == symbols.end() ? 0 : it->second.type;
}

void Tokenizer::RemoveLineBreaks(TokenList& tokens) {
    std::erase_if(tokens, [](const Token& t) { return t.type == TOKEN_LINE_BREAK; });
}

void Tokenizer::RemoveComments(TokenList& tokens) {
    // A block comment takes its inner line breaks with it; the break after a // comment is a
    // separate token and stays.
    std::erase_if(tokens, [](const Token& t) { return t.type == TOKEN_COMMENT; });
}

// p is just after the opening quote; answers the position to continue at.
size_t Tokenizer::ScanString(std::string_view text, size_t p, Token& token) const {
    token.type = TOKEN_STRING;
    while (p < text.size()) {
        char c = text[p];
        if (c == '"') return p + 1;
        if (c == '\r' || c == '\n') {
            // The token keeps the text so far but no longer counts as a string. Scanning resumes
            // after the break, where a late closing quote would open a new string.
            token.type = TOKEN_OTHER;
            LogInfo("Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!");
            LogInfo("\"%s\"...", token.text.c_str());
            return p + 1;
        }
        if (c == '\\' && escapes) {
            // A backslash at the very end is dropped, as there is no character after it to read.
            if (p + 1 >= text.size()) return p + 1;
            char e = text[p + 1];
            switch (e) {
            case 'n': token.text += '\n'; break;
            case 'r': token.text += '\r'; break;
            case 't': token.text += '\t'; break;
            default: token.text += e; break;  // covers \" and \\ too
            }
            p += 2;
            continue;
        }
        token.text += c;
        ++p;
    }
    return p;
}

size_t Tokenizer::ScanNumber(std::string_view text, size_t p, Token& token) const {
    size_t start = p;
    bool real = false;
    while (p < text.size() && (IsDigit(static_cast<unsigned char>(text[p])) || text[p] == '.')) {
        // One point makes the number real: "1.2.3" is a single token with the value 1.2. ".5"
        // starts with a symbol and gives "." and the integer 5.
        real = real || text[p] == '.';
        ++p;
    }
    token.text.assign(text.substr(start, p - start));
    if (real) {
        token.type = TOKEN_REAL;
        // strtod stops at the second point, as the standard conversion does.
        token.realValue = std::strtod(token.text.c_str(), nullptr);
    } else {
        token.type = TOKEN_INTEGER;
        token.value = DigitsToInt(token.text);
    }
    return p;
}

// Longest symbols first: in descending byte order a symbol comes before every symbol it begins with.
size_t Tokenizer::ScanSymbol(std::string_view text, size_t p, Token& token) const {
    // With "<" and "<=" both registered, "<=" is tried first.
    for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
        const std::string& symbol = it->first;
        // An empty symbol would match everywhere without consuming anything.
        if (symbol.empty() || text.compare(p, symbol.size(), symbol) != 0) continue;
        token.type = it->second.type;
        token.text = symbol;
        return p + symbol.size();
    }
    token.type = TOKEN_OTHER;
    token.text.assign(1, text[p]);
    return p + 1;
}

TokenList Tokenizer::Tokenize(std::string_view text) {
    TokenList tokens;
    size_t p = 0;
    while (p < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[p]);
        if (IsBlank(c)) {
            ++p;
            continue;
        }
        Token token;
        if (c == '"') {
            p = ScanString(text, p + 1, token);
        } else if (c == '/' && p + 1 < text.size() && text[p + 1] == '/') {
            // Stops before the break, which then gets its own token.
            size_t end = text.find_first_of("\r\n", p);
            if (end == std::string_view::npos) end = text.size();
            token.type = TOKEN_COMMENT;
            token.text.assign(text.substr(p, end - p));
            p = end;
        } else if (c == '/' && p + 1 < text.size() && text[p + 1] == '*') {
            size_t end = text.find("*/", p + 2);
            token.type = TOKEN_COMMENT;
            if (end == std::string_view::npos) {
                token.text.assign(text.substr(p));
                token.text += "*/";
                p = text.size();
            } else {
                token.text.assign(text.substr(p, end + 2 - p));
                p = end + 2;
            }
        } else if (c == '\n' || (c == '\r' && p + 1 < text.size() && text[p + 1] == '\n')) {
            token.type = TOKEN_LINE_BREAK;
            token.text = "\n";
            p += c == '\n' ? 1 : 2;
        } else if (IsDigit(c)) {
            // Asked before the word rule, which accepts digits too: "3abc" gives 3 and "abc",
            // while "a3" stays one word.
            p = ScanNumber(text, p, token);
        } else if (IsWordChar(c)) {
            size_t start = p;
            while (p < text.size() && IsWordChar(static_cast<unsigned char>(text[p]))) ++p;
            token.text.assign(text.substr(start, p - start));
            // The whole word must match, so with "set" registered "setting" is still a plain word.
            auto it = symbols.find(token.text);
            token.type = it == symbols.end() ? TOKEN_WORD : it->second.type;
        } else {
            p = ScanSymbol(text, p, token);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}
