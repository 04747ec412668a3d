/*
 * Tests the audio layer against SDL_mixer on the dummy driver: the mixer format the window opens,
 * sound effects taking mixer channels, buffers emptied by failed loads, and which music track is
 * current. Each test starts from a halted mixer and a fresh temporary folder of generated WAV
 * files. Short-lived states are asserted inside a MixerHold scope. Effects that take real time are
 * polled with eventually until SDL's audio thread has caught up. One test runs the harness loop
 * and uses a music-start observer to show that a track played during a fade-out is started later
 * by the loop.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "FixtureMedia.h"
#include "Harness.h"
#include "MediaFiles.h"
#include "MixerHold.h"
#include "Music.h"
#include "Sound.h"
#include "SoundBuffer.h"

using tovi::Music;
using tovi::Sound;
using tovi::SoundBuffer;

namespace {

// The dummy audio driver mixes in real time on SDL's audio thread, so what the
// mixer does over time is seen by waiting for it, up to a generous bound.
bool eventually(const std::function<bool()>& condition)
{
    // Unsigned subtraction keeps the elapsed time right even if the 32-bit tick counter wraps; the
    // condition is polled every 5 ms and false is returned after 10 seconds.
    const Uint32 start = SDL_GetTicks();
    while (!condition()) {
        if (SDL_GetTicks() - start > 10000)
            return false;
        SDL_Delay(5);
    }
    return true;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness::app();
        // Channels and music left over from an earlier test would otherwise skew the counts of
        // Mix_Playing and Mix_PlayingMusic.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        dir = media::makeTempDir();
    }

    // Writes a generated WAV of the given length into this test's folder and returns its path.
    std::string wav(const std::string& name, double seconds)
    {
        const std::string path = dir + "/" + name;
        media::writeWav(path, seconds);
        return path;
    }

    std::string dir;
};

TEST_F(SoundTest, WindowOpensTheMixerMono16BitAt22050)
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 1 once the mixer is open, and only then are the three values filled
    // in.
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 1);
}

TEST_F(SoundTest, SoundWithoutDataPlaysNothing)
{
    SoundBuffer failed;
    media::writeFile(dir + "/noise.wav", "RIFF but nothing after");
    EXPECT_FALSE(failed.load(dir + "/noise.wav"));
    Sound().play();
    Sound(&failed).play();
    Sound(&fixture::catalogue().getSoundBuffer("no such sound")).play();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, EveryPlayTakesAFreeChannelUntilAllAreBusy)
{
    SoundBuffer buffer;
    // Two seconds is long enough that no copy ends during the test. Three plays plus six more
    // makes nine, but the count stops at eight.
    ASSERT_TRUE(buffer.load(wav("long.wav", 2.0)));
    const Sound sound(&buffer);
    sound.play();
    sound.play();
    sound.play();
    EXPECT_EQ(Mix_Playing(-1), 3) << "three overlapping copies";
    for (int i = 0; i < 6; ++i)
        sound.play();
    EXPECT_EQ(Mix_Playing(-1), 8) << "the ninth is dropped: the mixer has eight channels";
}

TEST_F(SoundTest, PlayedSoundRunsOnceAndEnds)
{
    SoundBuffer buffer;
    ASSERT_TRUE(buffer.load(wav("short.wav", 0.05)));
    {
        // The 0.05 s sound could end before it is counted, so the mixer is held while the count is
        // checked.
        MixerHold hold;
        Sound(&buffer).play();
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    EXPECT_TRUE(eventually([] { return Mix_Playing(-1) == 0; }));
}

TEST_F(SoundTest, FailedLoadEmptiesTheBuffer)
{
    const std::string good = wav("good.wav", 0.1);
    const std::string whole = media::readFile(good);
    // Twelve bytes keep only the RIFF header of a valid file, with no format or data after it.
    media::writeFile(dir + "/header.wav", whole.substr(0, 12));
    media::writeFile(dir + "/text.wav", "this is not a sound\n");
    media::writeFile(dir + "/empty.wav", "");
    media::writeSolidPng(dir + "/picture.wav", 2, 2, {1, 2, 3, 255});

    for (const char* bad : {"missing.wav", "header.wav", "text.wav", "empty.wav", "picture.wav"}) {
        SCOPED_TRACE(bad);
        SoundBuffer buffer;
        // Loading a good file first shows that a failed load drops the chunk it already held, not
        // merely that a fresh buffer stays empty.
        ASSERT_TRUE(buffer.load(good));
        EXPECT_NE(buffer.getChunk(), nullptr);
        EXPECT_FALSE(buffer.load(dir + "/" + bad));
        EXPECT_EQ(buffer.getChunk(), nullptr);
    }
}

TEST_F(SoundTest, MusicPlayMakesTheTrackCurrent)
{
    Music a, b;
    ASSERT_TRUE(a.load(wav("a.wav", 2.0)));
    ASSERT_TRUE(b.load(wav("b.wav", 2.0)));
    a.setLoop(true);
    b.setLoop(true);

    {
        MixerHold hold;  // fades last 100 ms of real time
        a.play();
        EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    }
    EXPECT_TRUE(a.isCurrent());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    b.play();
    EXPECT_TRUE(b.isCurrent());
    EXPECT_FALSE(a.isCurrent());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    a.stop();  // not current: leaves b alone
    EXPECT_NE(Mix_FadingMusic(), MIX_FADING_OUT);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(b.isCurrent());

    {
        MixerHold hold;
        b.stop();
        EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    }
    EXPECT_TRUE(eventually([] { return Mix_PlayingMusic() == 0; })) << "faded out";
    EXPECT_TRUE(b.isCurrent()) << "stopping keeps the track current";
}

// SDL_mixer's start of a track waits inside the call while another track fades
// out, which froze a frame at every change of music. Such a track becomes
// current at once and the loop starts it once the fade has ended.
TEST_F(SoundTest, TrackPlayedDuringAFadeOutWaitsForTheLoopInsteadOfTheMixer)
{
    // The catalogue and a started loop let harness::steps drive the music update that starts
    // waiting tracks.
    fixture::catalogue();
    harness::start();
    Music a, b;
    ASSERT_TRUE(a.load(wav("a.wav", 2.0)));
    ASSERT_TRUE(b.load(wav("b.wav", 2.0)));
    a.setLoop(true);
    b.setLoop(true);
    std::vector<std::pair<const Music*, Mix_Fading>> starts;
    // Records each track the loop starts, with the mixer's fade state at that moment.
    harness::setMusicStartObserver([&](const Music& track) { starts.emplace_back(&track, Mix_FadingMusic()); });

    // A fade-out begun during a fade-in takes only what the fade-in reached;
    // after it, this one takes its five seconds, which surely last meanwhile.
    const auto fadedIn = [] { return Mix_FadingMusic() == MIX_NO_FADING; };
    a.play();
    ASSERT_TRUE(eventually(fadedIn));
    // A five-second fade-out is still running when b is played, so b must wait instead of starting
    // at once.
    Mix_FadeOutMusic(5000);
    b.play();
    EXPECT_TRUE(b.isCurrent());
    EXPECT_FALSE(a.isCurrent());
    EXPECT_TRUE(b.isWaiting());
    harness::steps(3);
    EXPECT_EQ(starts.size(), 1u) << "the waiting track starts only after the fade";
    // Halting the music ends the fade at once, so the next step is the first one that may start b.
    Mix_HaltMusic();  // the fade has ended
    harness::steps(1);
    ASSERT_EQ(starts.size(), 2u) << "the loop starts the waiting track";
    EXPECT_EQ(starts[1].first, &b);
    for (const auto& start : starts)
        EXPECT_NE(start.second, MIX_FADING_OUT) << "a start made during a fade-out waits in the mixer";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_FALSE(b.isWaiting());

    // Stopped before the loop started it, the waiting track never sounds.
    ASSERT_TRUE(eventually(fadedIn));
    Mix_FadeOutMusic(5000);
    a.play();
    EXPECT_TRUE(a.isWaiting());
    a.stop();
    EXPECT_FALSE(a.isWaiting());
    EXPECT_TRUE(a.isCurrent()) << "stopping keeps the track current";
    Mix_HaltMusic();
    harness::steps(2);
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    harness::setMusicStartObserver(nullptr);
}

TEST_F(SoundTest, EmptyTrackNeverBecomesCurrent)
{
    Music a;
    ASSERT_TRUE(a.load(wav("a.wav", 2.0)));
    a.setLoop(true);
    a.play();

    // Any unknown name resolves to the catalogue's "dummy" track, and playing it neither replaces
    // a nor fades it out.
    Music& dummy = fixture::catalogue().getMusic("no such track");
    EXPECT_EQ(&dummy, &fixture::catalogue().getMusic("dummy"));
    dummy.play();
    EXPECT_TRUE(a.isCurrent());
    EXPECT_FALSE(dummy.isCurrent());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_NE(Mix_FadingMusic(), MIX_FADING_OUT);

    Music broken;
    media::writeFile(dir + "/broken.wav", "not music");
    EXPECT_FALSE(broken.load(dir + "/broken.wav"));
    // A track whose load failed does nothing on play or stop, even with looping set, so a keeps
    // playing.
    broken.setLoop(true);
    broken.play();
    broken.stop();
    EXPECT_TRUE(a.isCurrent());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SoundTest, LoopingTrackRepeatsAndOneShotEnds)
{
    Music once, looping;
    ASSERT_TRUE(once.load(wav("once.wav", 0.1)));
    ASSERT_TRUE(looping.load(wav("looping.wav", 0.1)));
    looping.setLoop(true);

    // A one-shot track that has ended is still the current track.
    once.play();
    EXPECT_TRUE(eventually([] { return Mix_PlayingMusic() == 0; }));
    EXPECT_TRUE(once.isCurrent());

    looping.play();
    SDL_Delay(500);  // five times the track's length
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SoundTest, DestroyedTrackIsNoLongerCurrent)
{
    {
        Music a;
        ASSERT_TRUE(a.load(wav("a.wav", 1.0)));
        a.play();
        EXPECT_EQ(Music::getCurrent(), &a);
    }
    // Destroying the current track clears the current pointer, leaving no dangling track.
    EXPECT_EQ(Music::getCurrent(), nullptr);
}

}  // namespace
