#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

// Every core test starts from an empty world at time zero.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    // Recorders write here; it outlives the world's teardown in TearDown.
    std::vector<std::string> j;
    static void Frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(seconds);
    }
};

// Writes each callback it receives into a shared journal as "name:Callback".
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string name = "r")
        : m_journal(journal), m_name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::vector<std::string>* m_journal;
    std::string m_name;

private:
    void Note(const char* what) { m_journal->push_back(m_name + ":" + what); }
};
