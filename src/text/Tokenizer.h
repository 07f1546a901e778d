// Splits a line or a whole text into tokens: words, whole and real numbers, string constants
// with escapes, line breaks, comments and registered symbols. The symbol table gives every
// registered text (the operators and the caller's keywords) a numeric type, so callers can
// register words and switch on token types.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Token types below the first operator; registered symbols have types from 8 on.
enum TokenType : int32_t {
    TOKEN_NONE = 0,
    TOKEN_WORD = 1,
    TOKEN_INTEGER = 2,
    TOKEN_REAL = 3,
    TOKEN_STRING = 4,
    TOKEN_OTHER = 5,  // a character nothing else took, or a constant broken by a line break
    TOKEN_LINE_BREAK = 6,
    TOKEN_COMMENT = 7,
    TOKEN_FIRST_SYMBOL = 8,
};

struct Token {
    int32_t type = TOKEN_NONE;
    std::string text;      // for registered symbols the registered text
    int32_t value = 0;     // TOKEN_INTEGER: the number (saturated to 32 bits)
    double realValue = 0;  // TOKEN_REAL: the number
};

using TokenList = std::vector<Token>;

class Tokenizer {
public:
    // Registers the operators "(" 8 ... "!" 27.
    Tokenizer();
    virtual ~Tokenizer() = default;

    // Type of a registered text (its use count grows), or registers it with the next free type.
    virtual int GetTokenId(const std::string& text);
    virtual TokenList Tokenize(std::string_view text);
    virtual void RemoveLineBreaks(TokenList& tokens);
    virtual void RemoveComments(TokenList& tokens);
    // Registers text with the given type; a registered text keeps its type (its use count grows).
    virtual int AddToken(int type, const std::string& text);
    // Registers the operator table; only into an empty symbol table.
    virtual void RegisterOperators();

    // Use count of a registered text, 0 when it is not registered.
    int UseCount(const std::string& text) const;
    // Type of a registered text without counting a use, 0 when it is not registered.
    int TypeOf(const std::string& text) const;

    // With it set (the default) a backslash in a string constant starts an escape.
    bool escapes = true;

private:
    struct Symbol {
        int type = 0;
        int useCount = 0;
    };

    int Register(const std::string& text, int type);
    size_t ScanString(std::string_view text, size_t p, Token& token) const;
    size_t ScanNumber(std::string_view text, size_t p, Token& token) const;
    size_t ScanSymbol(std::string_view text, size_t p, Token& token) const;

    // Compared byte-wise (std::string compares as unsigned bytes).
    std::map<std::string, Symbol> symbols;
    int largestType = 0;
};
