#pragma once
#include <string>

#include "game/base/ED.h"

// The faces a language's texts are drawn with. Each language has its own cut
// of the text faces, holding only the characters of its texts (the tables'
// column of that language, the language names, digits and punctuation): a
// browser fetches only the chosen language's, as a resource part of its own,
// and a language is shown only once its faces are in.
class LanguageFont {
public:
    LanguageFont() = delete;

    // The resource part that brings the language's faces ("font-English").
    static std::string getPart(ED::LanguageType eType);
    // Asks for the language's faces where they come apart (nothing where they
    // are always there).
    static void setRequest(ED::LanguageType eType);
    // 0 to 1; negative when the faces failed to arrive.
    static float getProgress(ED::LanguageType eType);
    static bool IsReady(ED::LanguageType eType) { return getProgress(eType) >= 1.f; }
    // Draws every text from now on with the language's faces (and asks for
    // them, should they still be on their way).
    static void setUse(ED::LanguageType eType);
};
