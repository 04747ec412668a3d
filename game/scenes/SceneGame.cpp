/*
 * Plays one level per load. `load` drains the Game channel for the level number, starting score,
 * practice and demo flags, registers the level with GameRecording, and builds the board into
 * `state`. Each `update` records the step's input, reads buttons and pointer, advances the rules
 * through `playStep` unless paused or ending, and checks for a lost or won level. An ending runs
 * `beginEnding`, then `runEndSequence` over several steps, then either `leave` or a reload of this
 * same scene with the next level's messages. Latches and `repeatCounter` carry input state between
 * steps and are reset on every load.
 */
#include "scenes/SceneGame.h"

#include <cmath>
#include <string>

#include "Application.h"
#include "Button.h"
#include "Image.h"
#include "Music.h"
#include "RenderWindow.h"
#include "ResourceManager.h"
#include "records/Progress.h"
#include "rules/Board.h"
#include "rules/LevelData.h"
#include "rules/LevelFile.h"
#include "scenes/GameRecording.h"
#include "scenes/Messages.h"
#include "view/BoardPictures.h"
#include "view/HudLayout.h"
#include "view/Prompt.h"

namespace {
// In seconds, turned into update steps by stepsOf; at 50 updates a second it is 150 steps.
constexpr float EndWait = 3.0f;
// Steps after a press during which directions are gathered; at 50 updates a second this is 3 steps
// (0.06 × 50).
constexpr float CursorDelay = 0.06f;
// A held direction repeats at this pace; at 50 updates a second it is 10 steps.
constexpr float CursorRepeat = 0.2f;
// Counted in update steps directly, unlike the two waits above, so it does not follow the update
// rate.
constexpr int QuitWait = 50;
// The overlay covers this fraction of its remaining distance each step: from y = -20 towards a
// middle of 120 it moves 17.5 to -2.5.
constexpr float OverlayGlide = 0.125f;
constexpr float ClickSpeed = 0.5f;
constexpr int ClickFrames = 10;
const char* const MusicName = "game";

// The cast truncates, so 0.06 s at 30 updates a second gives 1 step, not 1.8.
int stepsOf(float seconds) { return static_cast<int>(seconds * tovi::Application::instance().getUpdateRate()); }

tovi::Image* picture(const std::string& name) { return &ResourceManager::instance().getImage(name); }

tovi::Sound sound(const char* name) { return tovi::Sound(&ResourceManager::instance().getSoundBuffer(name)); }

float squaredDistance(const tovi::Vector2f& a, const tovi::Vector2f& b) { return (a - b).lengthSquared(); }

// Used as the radius of the round hit tests on the buttons; a sprite without an image gives 0,
// which no touch can be inside.
float halfWidth(const tovi::Sprite& sprite)
{
    return sprite.getImage() ? static_cast<float>(sprite.getImage()->getWidth()) / 2.0f : 0.0f;
}

// The one game scene, registered as "game" before main runs and never destroyed.
SceneGame* gameScene = new SceneGame();
}  // namespace

SceneGame::SceneGame()
    : tovi::Scene("game"), paused(false), endPhase(EndPhase::Playing), outcome(Outcome::Won), endTimer(0),
      startScore(0), newBest(false), practice(false), demo(false), overlay(nullptr), touchLatch(false),
      startLatch(false), actionLatch(false), repeatCounter(0), heldDirections(0)
{
    // Replaced on every load by the level file's data, since `state.level` is assigned whole from
    // the freshly loaded LevelData.
    state.level.cratesPerTruck = 10;
    state.level.truckDelay = 500;
    state.level.truckCount = 5;
}

SceneGame::~SceneGame() { delete overlay; }

void SceneGame::load()
{
    tovi::Application& application = tovi::Application::instance();
    const float width = static_cast<float>(application.getWidth());
    const float height = static_cast<float>(application.getHeight());
    state.screenWidth = application.getWidth();
    state.screenHeight = application.getHeight();

    state.score = 0;
    practice = false;
    demo = false;
    std::string path;
    MessageQueue& queue = MessageQueue::instance();
    // Every message is popped, including kinds this scene ignores, so nothing is left for the next
    // load.
    while (queue.hasMessages(Channel::Game)) {
        const Message message = queue.front(Channel::Game);
        if (message.is(GameMessage::Level)) {
            state.levelNumber = message.getValue();
            // Of several, the last one counts, as for the score.
            path = levelFilePath(message.getValue());
        } else if (message.is(GameMessage::Score)) {
            state.score = message.getValue();
        } else if (message.is(GameMessage::Practice)) {
            practice = true;
        } else if (message.is(GameMessage::Demo)) {
            demo = true;
        }
        queue.pop(Channel::Game);
    }
    // The score carried into this level; practice results and the level's LevelResult count only
    // what was gained since.
    startScore = state.score;

    // A whole game starts at level 1 with no score; every level it looks for
    // is part of its record (a replay watched in its place plays the same way).
    GameRecording& recording = GameRecording::instance();
    // Only a fresh game starts a recording; a later level arrives with a higher level number, so
    // the recording already under way goes on.
    if (!practice && state.levelNumber == 1 && state.score == 0)
        recording.beginGame();
    // Noted before the file is loaded, so a missing level still appears in the record.
    if (!practice)
        recording.noteLevel(state.levelNumber, path);

    LevelData fresh;
    loadLevelFile(fresh, path);
    state.level = fresh;
    // A file that gave no tiles means there is no such level.
    if (state.level.tiles.empty()) {
        // No such level: the game is over, and the switch is handled in this same message drain.
        leave(PracticeOutcome::Quit);
    } else if (!practice && !recording.isWatching()) {
        // A watched replay opens no level to the player.
        reachLevel(state.levelNumber);
    }
    // Runs even when leaving, so `update` and `draw` still have a board until the scene changes.
    buildBoard(state);

    tovi::Image* pause = picture("button pause");
    const float pauseWidth = static_cast<float>(pause->getWidth());
    const float pauseHeight = static_cast<float>(pause->getHeight());
    pauseButton = tovi::Sprite(pause);
    pauseButton.setOrigin(pauseWidth / 2.0f, pauseHeight / 2.0f);
    // The origin is the centre, so the position is the centre used by readPointer's distance test;
    // the button sits at the top-right corner, inset by ButtonMargin.
    pauseButton.setPosition(width - pauseWidth / 2.0f - ButtonMargin, pauseHeight / 2.0f + ButtonMargin);

    tovi::Image* quitPicture = picture("button quit");
    const float quitWidth = static_cast<float>(quitPicture->getWidth());
    const float quitHeight = static_cast<float>(quitPicture->getHeight());
    quitButton = tovi::Sprite(quitPicture);
    quitButton.setOrigin(quitWidth / 2.0f, quitHeight / 2.0f);
    // Placed just left of the pause button, with one more margin between them.
    quitButton.setPosition(width - pauseWidth - quitWidth / 2.0f - 2.0f * ButtonMargin,
                           quitHeight / 2.0f + ButtonMargin);
    dropOverlay();

    background = tovi::Sprite(picture("level"));

    clickAnimation = tovi::Animation();
    // Plays once per touch; readPointer restarts it at the touched switch.
    clickAnimation.setLoop(false);
    clickAnimation.setSpeed(ClickSpeed);
    for (int i = 1; i <= ClickFrames; ++i)
        clickAnimation.addFrame(picture("click " + std::to_string(i)));
    tovi::Image* firstClick = picture("click 1");
    clickAnimation.setOrigin(static_cast<float>(firstClick->getWidth() / 2),
                             static_cast<float>(firstClick->getHeight() / 2));

    addLifeSlots(state);

    // The demo is a picture in the menu: its effects would startle a player
    // who left the game there, so only the menu's music goes on.
    const auto effect = [this](const char* effectName) { return demo ? tovi::Sound() : sound(effectName); };
    switchSound = effect("switch");
    clickSound = effect("click");
    crateSound = effect("crate");
    backSound = effect("back");
    driveSound = effect("drive");
    pointSound = effect("point");
    lifeSound = effect("life");
    winSound = effect("win");
    failSound = effect("fail");

    // A button or touch still held from the previous screen (or the previous
    // level) does nothing until it is released.
    touchLatch = true;
    startLatch = true;
    actionLatch = true;
    state.lostCount = 0;
    state.deliveredCount = 0;
    newBest = false;
    // Starting at the repeat count rather than 0 keeps moveCursor from reaching moveDelay, and
    // picking a switch with no direction gathered, in the first steps.
    repeatCounter = stepsOf(CursorRepeat);
    // A direction still held from the previous level is no new press.
    heldDirections = 15;
    cursorDirection = tovi::Vector2f();
    state.selectedSwitch = nullptr;
    paused = false;
    endPhase = EndPhase::Playing;
    outcome = Outcome::Won;
    endTimer = 0;

    scoreText.setSize(Medium);
    scoreText.setPosition(ScoreLeft, height - ScoreRise);
    // Recomputed by setScoreText on every draw, as the text's width changes with the score.
    state.scoreEnd = scoreText.getPosition() + tovi::Vector2f(static_cast<float>(scoreText.getWidth()), 0.0f);

    // A watched game must never pass for live play.
    watched = demo || recording.isWatching();
    // Drawn only when `watched` is set.
    watchMark.setText(demo ? "DEMO" : "REPLAY");
    watchMark.setPosition(static_cast<float>((application.getWidth() - watchMark.getWidth()) / 2), 5.0f);

    if (!demo)
        ResourceManager::instance().getMusic(MusicName).play();
}

void SceneGame::unload()
{
    releaseBoard(state);
    state.selectedSwitch = nullptr;
    dropOverlay();
    ResourceManager::instance().getMusic(MusicName).stop();
}

void SceneGame::update()
{
    // Recorded before anything acts on it, so a replay feeds the same input at the same point in
    // the step.
    if (!practice)
        GameRecording::instance().noteStep(tovi::Application::instance().getInput());
    // Tested before input is read, so a failed level takes no more moves; isEnding keeps a second
    // ending from starting.
    if (isLevelFailed(state) && !isEnding())
        beginEnding(Outcome::Failed);

    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    const tovi::Vector2f pointer(static_cast<float>(input.pointerX), static_cast<float>(input.pointerY));
    const bool pointerDown = input.pointerDown;

    readButtons();
    // The pointer acts only on the step it goes down, because touchLatch holds the previous step's
    // state.
    if (pointerDown && !touchLatch)
        readPointer(pointer);

    // While paused or ending, the rules and the cursor stand still.
    if (!paused && !isEnding()) {
        moveCursor();
        playStep(state);
        playCues();
    }

    if (endTimer > 0)
        endTimer -= 1;
    // Rises every step, paused or not, so after a pause the first fresh press acts at once.
    repeatCounter += 1;

    updateIcons(state.icons);

    if (isEnding())
        runEndSequence();

    if (overlay) {
        const float middle = static_cast<float>(tovi::Application::instance().getHeight()) / 2.0f;
        tovi::Vector2f& position = overlay->getPosition();
        position.y += (middle - position.y) * OverlayGlide;
    }

    touchLatch = pointerDown;

    // Checked after the step's rules, so the winning delivery is in the counts; a watched replay
    // never records a best, leaving newBest false.
    if (isLevelWon(state) && !isEnding()) {
        LevelResult result;
        result.score = state.score - startScore;
        result.crates = state.deliveredCount;
        result.lives = Lives - state.lostCount;
        newBest = !GameRecording::instance().isWatching() && recordWin(state.levelNumber, result);
        beginEnding(Outcome::Won);
    }
}

void SceneGame::playCues()
{
    // The cues are those `playStep` produced this step.
    for (Cue cue : state.cues) {
        switch (cue) {
        case Cue::CrateOut: crateSound.play(); break;
        case Cue::TruckBack: backSound.play(); break;
        case Cue::TruckDrive: driveSound.play(); break;
        case Cue::Point: pointSound.play(); break;
        case Cue::Life: lifeSound.play(); break;
        }
    }
}

void SceneGame::setScoreText()
{
    scoreText.setText("SCORE   " + std::to_string(state.score));
    state.scoreEnd = scoreText.getPosition() + tovi::Vector2f(static_cast<float>(scoreText.getWidth()), 0.0f);
}

void SceneGame::readButtons()
{
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    // A player who turned to another window, or minimised this one, is not
    // watching the crates: the level waits until they resume it themselves.
    if (input.focusLost && !paused && !isEnding())
        setPaused(true);
    // Acts on the press's first step only; holding Start does not toggle again.
    if (input.isButtonDown(tovi::Button::Start)) {
        if (!startLatch && !isEnding())
            setPaused(!paused);
        startLatch = true;
    } else {
        startLatch = false;
    }

    // X and B share one latch: a press of either acts once.
    if (input.isButtonDown(tovi::Button::X)) {
        // X quits only while paused.
        if (paused && !actionLatch && !isEnding())
            quit();
        actionLatch = true;
    } else if (input.isButtonDown(tovi::Button::B)) {
        // While playing, B throws the cursor's switch; while paused, it quits only when the quit
        // button shows its highlighted picture, which Left sets and Right clears.
        if (!paused) {
            if (!actionLatch && !isEnding() && state.selectedSwitch)
                throwSwitch(*state.selectedSwitch);
        } else if (!actionLatch && !isEnding() && quitButton.getImage() == picture("button quit active")) {
            quit();
        }
        actionLatch = true;
    } else {
        actionLatch = false;
    }

    // Left highlights quit and Right highlights resume; this is the selection that B confirms.
    if (paused && !isEnding()) {
        if (input.isButtonDown(tovi::Button::Left)) {
            quitButton.setImage(picture("button quit active"));
            pauseButton.setImage(picture("button pause"));
        } else if (input.isButtonDown(tovi::Button::Right)) {
            quitButton.setImage(picture("button quit"));
            pauseButton.setImage(picture("button pause active"));
        }
    }
}

void SceneGame::readPointer(const tovi::Vector2f& pointer)
{
    // Any touch ends the button cursor's selection.
    state.selectedSwitch = nullptr;
    const float pauseRadius = halfWidth(pauseButton);
    // A hit is inside a circle of half the button's width around its centre.
    if (!isEnding() && squaredDistance(pointer, pauseButton.getPosition()) < pauseRadius * pauseRadius)
        setPaused(!paused);

    // While paused a touch can only quit or resume: switches are not reached.
    if (paused && !isEnding()) {
        const float quitRadius = halfWidth(quitButton);
        if (squaredDistance(pointer, quitButton.getPosition()) < quitRadius * quitRadius)
            quit();
        return;
    }
    BoardObject* touched = switchNear(state, pointer);
    if (!touched)
        return;
    throwSwitch(*touched);
    clickAnimation.setPosition(boardToScreen(touched->position));
    clickAnimation.play();
}

void SceneGame::throwSwitch(BoardObject& switchObject)
{
    turnSwitch(state, switchObject);
    switchSound.play();
}

// Screen directions are gathered for moveDelay steps, then turned into a board direction. At 50
// updates a second (moveDelay 3, repeat 10), Right then Up a step later give (1, -1), which turns
// into board (1.414, 0), normalised to (1, 0). A held direction resets the counter once it exceeds
// repeat, so it moves once every 11 steps.
void SceneGame::moveCursor()
{
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    const int moveDelay = stepsOf(CursorDelay);
    const int repeat = stepsOf(CursorRepeat);
    const bool right = input.isButtonDown(tovi::Button::Right);
    const bool left = input.isButtonDown(tovi::Button::Left);
    const bool down = input.isButtonDown(tovi::Button::Down);
    const bool up = input.isButtonDown(tovi::Button::Up);
    const int held = (right ? 1 : 0) | (up ? 2 : 0) | (left ? 4 : 0) | (down ? 8 : 0);
    // Only a direction not held in the previous step counts as fresh.
    const bool freshPress = (held & ~heldDirections) != 0;
    heldDirections = held;

    if (repeatCounter == moveDelay) {
        // The board is drawn turned by 45 degrees: screen directions become board ones.
        const float turn = std::sqrt(0.5f);
        tovi::Vector2f boardDirection(cursorDirection.x * turn - cursorDirection.y * turn,
                                      cursorDirection.x * turn + cursorDirection.y * turn);
        boardDirection.normalise();
        state.selectedSwitch = nextSwitch(state, state.selectedSwitch, boardDirection);
        cursorDirection = tovi::Vector2f();
    }
    // A new press starts a move however recently the last one was, so quick
    // taps each count; a held direction repeats at the slower pace.
    if ((freshPress && repeatCounter >= moveDelay) || (held && repeatCounter > repeat))
        repeatCounter = 0;
    // Directions are gathered for a few steps after a press, so two buttons
    // pressed almost together make a diagonal.
    if (repeatCounter < moveDelay) {
        if (right)
            cursorDirection.x = 1.0f;
        if (left)
            cursorDirection.x = -1.0f;
        if (down)
            cursorDirection.y = 1.0f;
        if (up)
            cursorDirection.y = -1.0f;
    }
}

void SceneGame::beginEnding(Outcome how)
{
    outcome = how;
    // The board is hashed at the moment the level ends, before the end sequence changes anything.
    if (!practice)
        GameRecording::instance().noteLevelEnd(state);
    // Leaving shows nothing: the quit button's press is all the player sees.
    endPhase = how == Outcome::Quit ? EndPhase::Shown : EndPhase::Begun;
    // A quit skips the Begun phase, so runEndSequence plays no sound and shows no banner for it.
    endTimer = how == Outcome::Quit ? QuitWait : stepsOf(EndWait);
}

void SceneGame::runEndSequence()
{
    const bool won = outcome == Outcome::Won;
    // This phase lasts exactly one step; the rest of the sequence waits for endTimer.
    if (endPhase == EndPhase::Begun) {
        ResourceManager::instance().getMusic(MusicName).stop();
        (won ? winSound : failSound).play();
        showOverlay(won ? "text win" : "text fail");
        endPhase = EndPhase::Shown;
        return;
    }
    if (endTimer > 0)
        return;
    MessageQueue& queue = MessageQueue::instance();
    if (!won) {
        leave(outcome == Outcome::Quit ? PracticeOutcome::Quit : PracticeOutcome::Failed);
    } else if (practice) {
        leave(newBest ? PracticeOutcome::NewBest : PracticeOutcome::Won);
    } else {
        // The scene reloads itself with the next level and the running score; as the level is no
        // longer 1, no new recording starts.
        queue.push(Channel::Application, Message::changeScene("game"));
        queue.push(Channel::Game, Message::of(GameMessage::Level, state.levelNumber + 1));
        queue.push(Channel::Game, Message::of(GameMessage::Score, state.score));
        // The demo flag is carried on, so the next level stays silent and marked.
        if (demo)
            queue.push(Channel::Game, Message::of(GameMessage::Demo));
    }
}

// May run from inside load's message drain when the level file is missing; it only pushes
// messages, so the switch follows later.
void SceneGame::leave(PracticeOutcome how)
{
    MessageQueue& queue = MessageQueue::instance();
    if (!practice) {
        // A watched replay goes back where it was started from instead.
        if (GameRecording::instance().endGame(state.score, state.levelNumber, Lives - state.lostCount))
            return;
        queue.push(Channel::Application, Message::changeScene("highscore"));
        queue.push(Channel::Highscore, Message::of(GameMessage::FinalScore, state.score));
        return;
    }
    // Practice scores never reach the table: the level select shows them instead.
    queue.push(Channel::Application, Message::changeScene("levels"));
    queue.push(Channel::Levels, Message::of(GameMessage::Level, state.levelNumber));
    queue.push(Channel::Levels, Message::of(GameMessage::Score, state.score - startScore));
    queue.push(Channel::Levels, Message::of(GameMessage::Outcome, static_cast<int>(how)));
}

void SceneGame::setPaused(bool p)
{
    // Clicks on every call, including the pause that a lost focus causes.
    clickSound.play();
    paused = p;
    // Resuming resets both buttons, so the quit selection never survives a pause.
    if (!p) {
        pauseButton.setImage(picture("button pause"));
        quitButton.setImage(picture("button quit"));
        dropOverlay();
        return;
    }
    pauseButton.setImage(picture("button pause active"));
    // The banner names the keys of the keyboard, or the buttons of a pad or the handheld.
    const bool keys = tovi::Application::instance().getControls() == tovi::Controls::Keyboard;
    showOverlay(keys ? "text paused keys" : "text paused");
}

void SceneGame::quit()
{
    clickSound.play();
    quitButton.setImage(picture("button quit active"));
    beginEnding(Outcome::Quit);
}

void SceneGame::showOverlay(const char* pictureName)
{
    // Only one overlay exists at a time; the old one is deleted first.
    dropOverlay();
    tovi::Image* image = picture(pictureName);
    const float w = static_cast<float>(image->getWidth());
    const float h = static_cast<float>(image->getHeight());
    overlay = new tovi::Sprite(image);
    overlay->setOrigin(w / 2.0f, h / 2.0f);
    // Starts just above the top edge; update glides it down to the middle of the screen.
    overlay->setPosition(static_cast<float>(tovi::Application::instance().getWidth()) / 2.0f, -h / 2.0f);
}

void SceneGame::dropOverlay()
{
    delete overlay;
    overlay = nullptr;
}

void SceneGame::draw()
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    boardView.draw(state, background, window);
    for (HudIcon* icon : state.icons) {
        boardView.drawOver(iconSprite(*icon), window);
    }

    boardView.drawOver(pauseButton, window);
    if (paused)
        window.draw(quitButton);
    if (overlay)
        window.draw(*overlay);
    if (clickAnimation.isPlaying())
        window.draw(clickAnimation);
    Prompt prompt;
    // The prompt shows only while the level is playing.
    if (!paused && !isEnding() &&
        promptFor(state, tovi::Application::instance().getControls() == tovi::Controls::Keyboard, prompt))
        drawPrompt(prompt, window);

    setScoreText();
    scoreText.draw();
    if (watched)
        watchMark.draw();
}
