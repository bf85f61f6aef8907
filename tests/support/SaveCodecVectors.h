#pragma once
// Save texts as an independent AES-128-CBC implementation encrypted them with
// the save password (key = iv = "qivrotal" and eight zero bytes). Every build
// of the game, the desktop's and the browser's, must read and write exactly
// these, or a player's saves stop loading.
struct SaveCodecVector {
    const char* plain;
    const char* base64;
};

inline constexpr SaveCodecVector kSaveCodecVectors[] = {
    {"", "iOOWaS+7VjgIofZ1WqYJcw=="},
    {"0123456789abcdef", "IFIVk+XfAn9E46P6FeLxq8dFsVETnWToLFVkGIJhXng="},
    {R"({"m_cArrayData":[{"m_nViewItemIndex":1,"m_nUniqueIndex":1,"m_nIsSelect":1,"m_nGrade":1,"m_nGetState":1}]})",
     "ASGRle4/3k1pzf7Sotk6G86GqZNT5I7TYZsTxOPVo+kKnvaWuXqCQfuAkFtMOlfyxDwdshbbWow5LgdBTlwnY6KM1h8NU/"
     "qQjhYLwRF7tebue6UrEaY1+P43730DI1NmC/VKi+Mqy03j2Ib76HC5BQ=="},
};
