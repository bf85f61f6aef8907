/*
 * Plays sounds over a pool of audio sources that grows when all of them are busy. setUp fills the
 * pool and the clip map; a new play then finds its clip, takes an idle channel and goes through
 * playOn. A sound whose file has not arrived is kept by path in m_dicLater, and a loop asked for
 * meanwhile in m_pendingLoops, which Update looks through each frame. Channels store no type:
 * stopping, pausing and asking read it back from the clip's name.
 */
#include "game/toolkit/SoundMgr.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourcePacks.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/base/ExtensionMethods.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"

void SoundMgr::Awake() {
    // The ears go with the manager, which outlives every scene.
    if (!GetComponent<engine::AudioListener>())
        gameObject()->AddComponent<engine::AudioListener>();
}

void SoundMgr::setUp() {
    // A second run would add another five channels and read the whole table again.
    if (isSetup)
        return;
    isSetup = true;
    setCreateFX(kStartChannels);
    setLoad_Sound();
    setMute(AccountMute());
}

void SoundMgr::setLoad_Sound() {
    for (const SoundTableRow& row : TableMgr::Instance()->SoundTable().m_Data) {
        // A keyword the game does not know lands on ButtonClick; a later row
        // for the same type replaces an earlier one.
        const ED::SoundType type = ExtensionMethods::ToEnum<ED::SoundType>(row.m_KeyWord);
        const std::string path = "[Sound]/" + row.m_FileName;
        // Music still on its way (a browser's later package) loads at its first play.
        if (engine::ResourcePacks::InParts() && !engine::Resources::Resolve(path, {".wav", ".ogg"})) {
            m_dicLater[type] = path;
            continue;
        }
        std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(path);
        if (!clip)
            continue;
        // An earlier row for this type may have left a path waiting; the clip loaded now takes its
        // place. A row whose clip fails to load changes nothing, so an earlier row's clip stays in
        // use.
        m_dicLater.erase(type);
        m_dicFX[type] = std::move(clip);
    }
}

engine::AudioSource* SoundMgr::setCreateFX(int _nMaxCount) {
    for (int i = 0; i < _nMaxCount; ++i) {
        // Numbered from the pool's size, so the names run on across calls: with five channels the
        // next is Sound_FX_6.
        const std::string name = "Sound_FX_" + std::to_string(m_listFX.size() + 1);
        engine::GameObject* go = engine::GameObject::Create(name, transform());
        m_listFX.emplace_back(go->AddComponent<engine::AudioSource>());
    }
    // A count of 0 adds nothing and gives the last existing channel, or null while the pool is
    // empty.
    return m_listFX.empty() ? nullptr : m_listFX.back().get();
}

void SoundMgr::VolumeFX(float value) {
    m_fVolumeFX = value;
    setVolumeFXChanged();
}

// A sound started with factor 0.5 under a master volume of 0.8 plays at 0.4; a new master volume
// of 0.6 puts it at 0.6, not 0.3. A running fade overwrites this at its next step.
void SoundMgr::setVolumeFXChanged() {
    for (auto& ch : m_listFX)
        if (ch)
            ch->SetVolume(m_fVolumeFX);
}

bool SoundMgr::AccountMute() {
    return Account::Instance()->IsMute();
}

// Callers check for a clip first, because a channel without one would still come out as some type.
ED::SoundType SoundMgr::TypeOf(const engine::AudioSource& channel) {
    return ExtensionMethods::ToEnum<ED::SoundType>(channel.clip() ? channel.clip()->name() : std::string());
}

void SoundMgr::setPlay_FX(ED::SoundType _eType, float _fVolume, bool _isLoop) {
    const std::shared_ptr<engine::AudioClip> clip = Clip(_eType);
    // This call replaces an earlier wait for the type, so a single play also cancels a loop that
    // is still waiting.
    m_pendingLoops.erase(_eType);
    // Clip has just tried the load, so a path still in m_dicLater means the file has not come.
    // Only a loop waits for it; a single sound is dropped.
    if (!clip && _isLoop && m_dicLater.count(_eType)) {
        m_pendingLoops[_eType] = _fVolume;
        return;
    }

    // Already on a channel: start it over there, as it was set up.
    if (clip) {
        for (auto& ch : m_listFX) {
            if (ch && ch->clip() == clip) {
                ch->Play();
                return;
            }
        }
    }

    engine::AudioSource* channel = idleChannelFX();
    if (clip && channel)
        playOn(*channel, clip, _isLoop, _fVolume);
}

void SoundMgr::playOn(engine::AudioSource& channel, std::shared_ptr<engine::AudioClip> clip, bool bIsLoop,
                      float fVolume) {
    channel.SetClip(std::move(clip));
    // Read again at each start because setMute passes over channels without a clip, which may hold
    // an old flag. The volume is set anew as well: a channel that faded out was left at 0.
    channel.SetMute(AccountMute());
    channel.SetLoop(bIsLoop);
    channel.SetVolume(m_fVolumeFX * fVolume);
    channel.Play();
}

engine::AudioSource* SoundMgr::idleChannelFX() {
    for (auto& ch : m_listFX)
        if (ch && !ch->isPlaying())
            return ch.get();
    // All are busy, so the pool grows by one; nothing here takes a channel away again.
    return setCreateFX(1);
}

// Goes straight to an idle channel without looking for the clip on the others, so the same clip
// can overlap itself.
void SoundMgr::setPlay_FX(std::shared_ptr<engine::AudioClip> _clip, float _fVolume) {
    if (engine::AudioSource* channel = idleChannelFX())
        playOn(*channel, std::move(_clip), false, _fVolume);
}

void SoundMgr::setStop_FX(ED::SoundType _eType, float _isFade) {
    // A loop still waiting for its file must go too, or it would start after the stop.
    m_pendingLoops.erase(_eType);
    for (auto& ch : m_listFX) {
        if (!ch || !ch->isPlaying() || !ch->clip() || TypeOf(*ch) != _eType)
            continue;
        // During a fade the channel is still playing, so IsPlay_FX stays true until the fade ends.
        if (_isFade > 0.f) {
            StartRoutine(SoundStopOfFade(ch, _isFade));
        } else {
            ch->Stop();
            ch->SetClip(nullptr);
        }
        return;
    }
}

bool SoundMgr::Pause_FX(ED::SoundType _eType) {
    m_pendingLoops.erase(_eType);
    for (auto& ch : m_listFX) {
        if (ch && ch->isPlaying() && ch->clip() && TypeOf(*ch) == _eType) {
            ch->Pause();
            return true;
        }
    }
    return false;
}

// A loop waiting for its file is on no channel yet and reads as not playing.
bool SoundMgr::IsPlay_FX(ED::SoundType _eType) const {
    return std::any_of(m_listFX.begin(), m_listFX.end(), [&](const engine::Ref<engine::AudioSource>& ch) {
        return ch && ch->isPlaying() && ch->clip() && TypeOf(*ch) == _eType;
    });
}

void SoundMgr::setMute(bool _bIsMute) {
    for (auto& ch : m_listFX)
        if (ch && ch->clip())
            ch->SetMute(_bIsMute);
}

// m_fade divides the frame time and must be above 0; setStop_FX starts a fade only then.
engine::Routine SoundMgr::SoundStopOfFade(engine::Ref<engine::AudioSource> m_as, float m_fade) {
    if (!m_as)
        co_return;
    // The fade belongs to the sound it started on: if the channel is stopped
    // and handed to another sound meanwhile, that sound is left alone.
    const std::shared_ptr<engine::AudioClip> fading = m_as->clip();
    const float v0 = m_as->volume();
    float t = 0.f;
    // t is the share of the fade already done. With a fade of 2 seconds and frames of 0.5, it
    // grows by 0.25 a frame and the volume falls to 75, 50, 25 and 0 percent of v0.
    while (t < 1.f) {
        if (!m_as || m_as->clip() != fading)
            co_return;
        t = std::min(t + engine::Time::deltaTime() / m_fade, 1.f);
        m_as->SetVolume(v0 * (1.f - t));
        co_await engine::EndOfFrame();
    }
    // The channel may have changed hands during the last wait, so it is checked once more before
    // the stop.
    if (!m_as || m_as->clip() != fading)
        co_return;
    m_as->Stop();
    m_as->SetClip(nullptr);
}

void SoundMgr::Update() {
    // A channel that is not playing, finished or paused, lets its sound go.
    for (auto& ch : m_listFX)
        if (ch && !ch->isPlaying() && ch->clip())
            ch->SetClip(nullptr);
    startArrivedLoops();
}

void SoundMgr::startArrivedLoops() {
    for (auto it = m_pendingLoops.begin(); it != m_pendingLoops.end();) {
        const ED::SoundType type = it->first;
        const float volume = it->second;
        auto later = m_dicLater.find(type);
        // No path left means another call has tried the load since, so the wait is over either
        // way.
        if (later != m_dicLater.end() && !engine::Resources::Resolve(later->second, {".wav", ".ogg"})) {
            ++it;
            continue;
        }
        // Taken out before the play, since setPlay_FX erases the same type from this map and would
        // invalidate the iterator. If the clip then fails to load, the loop is dropped instead of
        // being tried every frame.
        it = m_pendingLoops.erase(it);
        if (Clip(type))
            setPlay_FX(type, volume, true);
    }
}

std::vector<engine::AudioSource*> SoundMgr::Channels() const {
    std::vector<engine::AudioSource*> out;
    out.reserve(m_listFX.size());
    for (auto& ch : m_listFX)
        out.push_back(ch.get());
    return out;
}

std::shared_ptr<engine::AudioClip> SoundMgr::Clip(ED::SoundType _eType) const {
    auto it = m_dicFX.find(_eType);
    if (it != m_dicFX.end())
        return it->second;
    auto later = m_dicLater.find(_eType);
    if (later == m_dicLater.end() || !engine::Resources::Resolve(later->second, {".wav", ".ogg"}))
        return nullptr;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(later->second);
    // The path goes even when the load fails, so later plays do not try the same file again.
    m_dicLater.erase(later);
    if (clip)
        m_dicFX[_eType] = clip;
    return clip;
}
