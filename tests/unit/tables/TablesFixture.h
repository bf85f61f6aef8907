#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/tables/TableMgr.h"
#include "support/TestSupport.h"

// Every table test starts from an empty world, so TableMgr is made anew and
// loads again, and puts the resource folder back afterwards.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        m_oldRoot = engine::Resources::Root();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Resources::SetRoot(m_oldRoot);
    }

    // The fixture tables of tests/data/tables/<name>/Data.
    static std::filesystem::path FixtureRoot(const std::string& name) {
        // Run from the build's test list the variable is set; run by hand the
        // fixtures are found next to this file.
        const char* data = std::getenv("SKYHOP_TEST_DATA");
        const std::filesystem::path base = data && *data
                                               ? std::filesystem::path(data)
                                               : std::filesystem::path(__FILE__).parent_path() / "../../data";
        return base / "tables" / name;
    }

    // Loads every table from the fixture folder `name`.
    static TableMgr& LoadFixture(const std::string& name) {
        engine::Resources::SetRoot(FixtureRoot(name));
        TableMgr& tables = *TableMgr::Instance();
        tables.setUp();
        return tables;
    }

    // Writes the bytes as root/Data/<table>.csv.
    static void WriteTable(const std::filesystem::path& root, const std::string& table,
                           const std::string& bytes) {
        std::filesystem::create_directories(root / "Data");
        std::ofstream out(root / "Data" / (table + ".csv"), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::filesystem::path m_oldRoot;
};
