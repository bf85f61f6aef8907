#include "game/tables/LanguageFont.h"

#include "engine/core/ResourcePacks.h"
#include "engine/ui/Font.h"

namespace {

// The folder of the language's cut beside the faces ("Font/English/"), named
// as the language is: the web build's font packages use the same names.
std::string FaceSetOf(ED::LanguageType eType) {
    return std::string(EnumName(eType));
}

}  // namespace

std::string LanguageFont::getPart(ED::LanguageType eType) {
    return "font-" + FaceSetOf(eType);
}

void LanguageFont::setRequest(ED::LanguageType eType) {
    engine::ResourcePacks::Request(getPart(eType));
}

float LanguageFont::getProgress(ED::LanguageType eType) {
    return engine::ResourcePacks::Progress(getPart(eType));
}

void LanguageFont::setUse(ED::LanguageType eType) {
    setRequest(eType);
    engine::Font::SetFaceSet(FaceSetOf(eType));
}
