// Texts with numbered placeholders between percent signs, e.g. "Foam: % 1:4%":
// %[pad]index[:width[:precision]][x]%. A pad character right-aligns, none left-aligns, a
// negative width keeps only the last characters, x writes the value in hexadecimal, %% is "%".
#pragma once

#include <string>
#include <vector>

class CTextTemplate {
public:
    explicit CTextTemplate(std::string text) : text(std::move(text)) {}
    // A copy with one more argument (decimal text); this template stays unchanged.
    CTextTemplate AddArgument(int value) const;
    // The template with its placeholders filled.
    std::string Format() const;

private:
    void AppendArgument(std::string& out, const std::string& placeholder) const;

    std::string text;
    std::vector<std::string> arguments;
};
