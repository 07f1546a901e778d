// Any text, tokenized by a tokenizer that knows the console's words and a few longer symbols.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/Tokenizer.h"

// Every input goes through the same three steps, and a token still typed TOKEN_NONE at the end
// becomes a trap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The tokenizer is built on the first input and kept, so the words are registered once per
    // process.
    static Tokenizer* tokenizer = [] {
        auto* t = new Tokenizer;
        // The last entries are edge cases: a symbol that starts like a block comment, an empty
        // word and a byte above 0x7F.
        for (const char* word : {"set", "inc", "dec", "erase", "toggle", "quit", "help", "sound", "play",
                                 "stop", "loop", "info", "==", "->", "/*x", "", "\xE4"})
            t->GetTokenId(word);
        return t;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TokenList tokens = tokenizer->Tokenize(text);
    tokenizer->RemoveComments(tokens);
    tokenizer->RemoveLineBreaks(tokens);
    for (const Token& token : tokens) {
        if (token.type == TOKEN_NONE)
            __builtin_trap();
    }
    return 0;
}
