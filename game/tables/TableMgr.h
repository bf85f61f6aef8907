#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/base/SingletonDontDestroyed.h"
#include "game/tables/BaseTableList.h"
#include "game/tables/ItemStringTableList.h"
#include "game/tables/ItemTableList.h"
#include "game/tables/PictureTableList.h"
#include "game/tables/PieceTableList.h"
#include "game/tables/RewardTableList.h"
#include "game/tables/SoundTableList.h"
#include "game/tables/StringTableList.h"

// Loads the seven data tables once per process and keeps them for every scene.
// After loading the tables never change; queries go through TableData.
class TableMgr : public SingletonDontDestroyed<TableMgr> {
public:
    TableMgr();
    ~TableMgr() override;

    void Awake() override;
    void OnDisable() override;

    // Loads every table unless that already happened in this process. It
    // finishes within the step it starts in; callers await it before they use
    // a table.
    engine::Routine coSetUp();
    // The loading of coSetUp, done at once (tools and benchmarks without frames).
    void setUp();

    // Loads "[Data]/<fileName>" into the list. A missing or damaged file is
    // logged once and leaves the list empty; loading goes on with the next table.
    static void setLoadTable(BaseTableList& list, std::string_view fileName);
    // Reads a table's text into the list: the header line is skipped, then each
    // line is one row. False (logged, the list untouched) when the text is
    // damaged: empty, not UTF-8, or holding a NUL byte.
    static bool setReadTable(BaseTableList& list, std::string_view fileName, std::string_view text);

    const ItemTableList& ItemTable() const { return *cItemTable; }
    const RewardTableList& RewardTable() const { return *cRewardTable; }
    const ItemStringTableList& ItemStrTable() const { return *cItemStrTable; }
    const StringTableList& StrTable() const { return *cStrTable; }
    const PictureTableList& PictureTable() const { return *cPictureTable; }
    const PieceTableList& PieceTable() const { return *cPieceTable; }
    const SoundTableList& SoundTable() const { return *cInSoundTable; }
    // True once the tables have been loaded.
    bool bIsLoadCheck() const { return m_bIsLoadCheck; }

private:
    std::unique_ptr<ItemTableList> cItemTable;
    std::unique_ptr<RewardTableList> cRewardTable;
    std::unique_ptr<ItemStringTableList> cItemStrTable;
    std::unique_ptr<StringTableList> cStrTable;
    std::unique_ptr<PictureTableList> cPictureTable;
    std::unique_ptr<PieceTableList> cPieceTable;
    std::unique_ptr<SoundTableList> cInSoundTable;
    bool m_bIsLoadCheck = false;
};
