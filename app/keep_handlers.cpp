// The game kept between runs, its time, pause and the record: the main window's side. The rules are
// plain code (saves/keptgame.h, saves/records.h, app/stopwatch.h); this wires them to the window: a
// timer that keeps the game within a second of every change, the window's showing and minimising
// that start and stop the time, the cover over a paused game and the time in the title.
#include "app/application.h"
#include "app/gamestate.h"
#include "app/mainform.h"
#include "app/playoptions.h"
#include "board/boardview.h"
#include "platform/buttonkeys.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/handler.h"
#include "platform/keyrepeat.h"
#include "platform/messagebox.h"
#include "platform/stringgrid.h"
#include "saves/keptgame.h"
#include "saves/records.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace kalvo {

namespace {

// Laid over the whole window while the game is paused, and only then: the board cannot be seen,
// and no click or key reaches a control under it (the pause keys and the window's close still work).
class PauseCover : public QWidget {
  public:
    explicit PauseCover(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("已暂停"));
        setAccessibleDescription(QStringLiteral("按Pause或Ctrl+P继续"));
        hide();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(clCream));
        p.setPen(QPen(ToQColor(clGreen), 3));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
        p.setFont(DesignFont(QStringLiteral("楷体_GB2312"), 32));
        const QRect upper(0, 0, width(), height() / 2);
        p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("已暂停"));
        p.setFont(DesignFont(QStringLiteral("楷体_GB2312"), 16));
        p.drawText(QRect(0, height() / 2 + 16, width(), height() / 2 - 16), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("按Pause或Ctrl+P继续"));
    }
    // Every key, Tab included, stops here; the window's shortcuts are taken before.
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            e->accept();
            return true;
        default:
            return QWidget::event(e);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
};

int levelOf(const TForm1& form) {
    const QRadioButton* selected = form.SelectedLevel();
    const QRadioButton* const order[] = {form.RadioButton6, form.RadioButton1, form.RadioButton2,
                                         form.RadioButton3, form.RadioButton4, form.RadioButton5};
    for (int i = 0; i < 6; ++i)
        if (order[i] == selected)
            return i + 1;
    return 2;
}

QRadioButton* levelButton(const TForm1& form, int level) {
    QRadioButton* const order[] = {form.RadioButton6, form.RadioButton1, form.RadioButton2,
                                   form.RadioButton3, form.RadioButton4, form.RadioButton5};
    return order[level >= 1 && level <= 6 ? level - 1 : 1];
}

bool sameBoard(const KeptGame& a, const KeptGame& b) {
    KeptGame timeless = b;
    timeless.elapsedMs = a.elapsedMs;
    return a == timeless;
}

// A time that went on without a change of the board is written this often, so that a kill loses at
// most this much of it.
constexpr qint64 TimeKeptEveryMs = 60'000;

} // namespace

// Owns what the window needs for keeping and timing: the timer, the cover, the shortcuts that a
// pause leaves working, and the last game written.
class GameKeeper : public QObject {
  public:
    explicit GameKeeper(TForm1* form) : QObject(form), form_(form), cover_(new PauseCover(form)) {
        owner_ = QStringLiteral("%1-%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        form->installEventFilter(this);
        timer_.setInterval(1000);
        connect(&timer_, &QTimer::timeout, this, [this] { RunHandler(form_, [this] { Tick(); }); });
        timer_.start();
        // Every way out of the event loop passes here (the window's close, "退出游戏", a signal that
        // ends the loop), and so does a session that asks its programs to keep their data.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { form_->KeepGame(true); });
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { form_->KeepGame(true); });
    }

    void Tick() {
        form_->KeepGame(false);
        ShowTitle();
    }

    void Keep(bool always) {
        if (!GameActive || CurrentPlay.start == GameStart::None || CurrentPlay.finished)
            return;
        KeptGame game = form_->CurrentKeptGame();
        if (!always && last_ && sameBoard(*last_, game) &&
            game.elapsedMs - last_->elapsedMs < TimeKeptEveryMs)
            return;
        IniFile file(KeptGameFileName());
        try {
            WriteKeptGame(file, game, owner_);
            last_ = std::move(game);
            failed_ = false;
        } catch (const PlatformError& e) {
            // Said once, not every second; at the end there is no one to tell but the terminal.
            if (always) {
                std::fprintf(stderr, "kalvo: %s\n", e.message().toLocal8Bit().constData());
            } else if (!failed_) {
                failed_ = true;
                throw;
            }
        }
    }

    void Forget() {
        IniFile file(KeptGameFileName());
        ForgetKeptGame(file, owner_);
        last_.reset();
    }

    void ShowTitle() {
        const QString plain = QString::fromLatin1(ApplicationTitle);
        const bool withTime = titleTime_ && GameActive && CurrentPlay.start != GameStart::None;
        const QString title = withTime ? TitleWithTime(plain, form_->GameTime.Elapsed()) : plain;
        if (form_->windowTitle() != title)
            form_->setWindowTitle(title);
    }
    void SetTitleTime(bool on) {
        titleTime_ = on;
        ShowTitle();
    }
    bool TitleTimeOn() const { return titleTime_; }

    bool Paused() const { return form_->GameTime.Paused(); }
    void SetPaused(bool paused) {
        form_->GameTime.SetPaused(paused);
        if (paused) {
            cover_->setGeometry(form_->rect());
            cover_->raise();
            cover_->show();
            cover_->setFocus(Qt::OtherFocusReason);
            for (QShortcut* s : form_->findChildren<QShortcut*>())
                if (!keepWorking_.contains(s) && s->isEnabled()) {
                    s->setEnabled(false);
                    stopped_.append(s);
                }
        } else {
            for (QShortcut* s : stopped_)
                s->setEnabled(true);
            stopped_.clear();
            cover_->hide();
            form_->StringGrid1->setFocus(Qt::OtherFocusReason);
        }
        ShowTitle();
        // The time that stops with the pause is kept at once.
        form_->KeepGame(true);
    }
    void KeepWorkingWhilePaused(QShortcut* s) { keepWorking_.append(s); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != form_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange: {
            const bool shown = form_->isVisible() && !form_->isMinimized();
            form_->GameTime.SetShown(shown);
            // Out of sight, the game is kept with its time: a session may end a minimised window.
            if (!shown)
                RunHandler(form_, [this] { form_->KeepGame(true); });
            break;
        }
        case QEvent::Resize:
            if (cover_->isVisible())
                cover_->setGeometry(form_->rect());
            break;
        default:
            break;
        }
        return false;
    }

  private:
    TForm1* form_;
    PauseCover* cover_;
    QTimer timer_;
    QString owner_;
    std::optional<KeptGame> last_;
    bool failed_ = false;
    bool titleTime_ = false;
    QList<QShortcut*> keepWorking_;
    QList<QShortcut*> stopped_;
};

// The window's own teardown hides it once more; by then it is no TForm1, so the keeper must not hear
// of it. The game was kept on the way out already (the close, the quit, the last tick).
void TForm1::stopKeeping() {
    if (keeper_ != nullptr)
        removeEventFilter(keeper_);
}

void TForm1::createKeepKeys() {
    keeper_ = new GameKeeper(this);
    const auto key = [this](const QKeySequence& sequence, void (TForm1::*handler)()) {
        AddCommandKey(this, sequence, [this, handler] { RunHandler(this, [&] { (this->*handler)(); }); });
        return findChildren<QShortcut*>(Qt::FindDirectChildrenOnly).constLast();
    };
    // Ctrl+O opens the game left unfinished; Ctrl+T tells its time; Ctrl+H the record of solved
    // games. With Shift, the first two turn their option on or off. The desktop's pause key pauses,
    // and Ctrl+P for keyboards without one.
    key(QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::ResumeKey);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &TForm1::ResumeAtStartKey);
    key(QKeySequence(Qt::CTRL | Qt::Key_T), &TForm1::TimeKey);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), &TForm1::TimeInTitleKey);
    key(QKeySequence(Qt::CTRL | Qt::Key_H), &TForm1::RecordKey);
    keeper_->KeepWorkingWhilePaused(key(QKeySequence(Qt::Key_Pause), &TForm1::PauseKey));
    keeper_->KeepWorkingWhilePaused(key(QKeySequence(Qt::CTRL | Qt::Key_P), &TForm1::PauseKey));
    // "退出游戏" ends the program while paused too, and keeps the game as it does otherwise.
    for (QShortcut* s : findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_Q))
            keeper_->KeepWorkingWhilePaused(s);
    keeper_->SetTitleTime(TimeInTitle());
}

void TForm1::BeginPlay(GameStart start, qint64 elapsed) {
    CurrentPlay = PlayInfo();
    CurrentPlay.start = start;
    CurrentPlay.level = levelOf(*this);
    GameTime.Restart(elapsed);
    keeper_->ShowTitle();
}

void TForm1::MarkReplayed() {
    if (GameActive)
        CurrentPlay.replayed = true;
}

void TForm1::MarkHinted() {
    CurrentPlay.hinted = true;
}

void TForm1::MarkStepped() {
    CurrentPlay.stepped = true;
}

QString TForm1::GameSolved() {
    if (CurrentPlay.finished || CurrentPlay.start == GameStart::None)
        return QString();
    CurrentPlay.finished = true;
    GameTime.SetInPlay(false);
    keeper_->ShowTitle();
    keeper_->Forget();
    if (!CountsForRecord(CurrentPlay))
        return QString();
    RecordEntry entry;
    entry.solvedAt = QDateTime::currentDateTime();
    entry.solvedAt.setTime(
        QTime(entry.solvedAt.time().hour(), entry.solvedAt.time().minute(), entry.solvedAt.time().second()));
    entry.level = CurrentPlay.level;
    entry.oneSolution = CurrentPlay.start == GameStart::OneSolution;
    entry.seconds = GameTime.Elapsed() / 1000;
    entry.hinted = CurrentPlay.hinted;
    entry.stepped = CurrentPlay.stepped;
    const QString fileName = RecordFileName();
    const RecordRead earlier = ReadRecord(fileName);
    AppendRecord(fileName, entry);
    if (keeper_->TitleTimeOn() && !earlier.unreadable && IsBestTime(earlier.entries, entry))
        return BestTimeWords(entry);
    return QString();
}

KeptGame TForm1::CurrentKeptGame() const {
    KeptGame game;
    game.texts = BoardTexts(*StringGrid1);
    game.committed = CommittedCells;
    game.givens = GivenCells;
    game.solution = SolutionCells;
    game.marks = BoardMarks();
    game.prediction = N9->isChecked();
    game.current = CellIndex(CurrentCol, CurrentRow);
    game.play = CurrentPlay;
    game.elapsedMs = GameTime.Elapsed();
    return game;
}

void TForm1::KeepGame(bool always) {
    if (keeper_ != nullptr)
        keeper_->Keep(always);
}

bool TForm1::Paused() const {
    return keeper_->Paused();
}

void TForm1::ResumeKey() {
    const KeptRead read = ReadKeptGame(IniFile(KeptGameFileName()));
    if (read.status != KeptStatus::Kept) {
        ShowMessage(this, read.status == KeptStatus::None ? NoKeptGameMessage() : DamagedKeptGameMessage());
        return;
    }
    const KeptGame& game = read.game;
    // As with a paste: Ctrl+Z brings back the game before it, whole.
    RecordPuzzleStep([&] {
        GivenCells = game.givens;
        SolutionCells = game.solution;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                const auto k = std::size_t(CellIndex(col, row));
                CommittedCells[k] = game.committed[k];
                StringGrid1->SetMarks(col, row, game.marks[k]);
                StringGrid1->SetCells(col, row, game.texts[k]);
            }
        if (N9->isChecked() != game.prediction) {
            N9->setChecked(game.prediction);
            N11->setEnabled(game.prediction);
            N12->setEnabled(game.prediction);
            UpdateGridFontColor();
        }
        GameActive = true;
        levelButton(*this, game.play.level)->setChecked(true);
        CurrentPlay = game.play;
        GameTime.Restart(game.elapsedMs);
        StringGrid1->Refresh();
        StringGrid1->MoveCurrent(game.current / 9, game.current % 9);
    });
    // Kept again at once under this window's name, so that this window may forget it when it is done.
    KeepGame(true);
    keeper_->ShowTitle();
    StringGrid1->setFocus(Qt::ShortcutFocusReason);
    StringGrid1->AnnounceCurrent();
}

void TForm1::ResumeAtStartup() {
    const KeptRead read = ReadKeptGame(IniFile(KeptGameFileName()));
    // Nothing kept: the start is the usual one, without a word.
    if (read.status != KeptStatus::None)
        ResumeKey();
}

void TForm1::ResumeAtStartKey() {
    const bool on = !ResumeAtStart();
    SetResumeAtStart(on);
    ShowMessage(this, ResumeAtStartWords(on));
}

void TForm1::TimeKey() {
    if (!GameActive || CurrentPlay.start == GameStart::None)
        return;
    ShowMessage(this, ElapsedWords(GameTime.Elapsed()));
}

void TForm1::TimeInTitleKey() {
    const bool on = !keeper_->TitleTimeOn();
    SetTimeInTitle(on);
    keeper_->SetTitleTime(on);
    ShowMessage(this, TimeInTitleWords(on));
}

void TForm1::PauseKey() {
    // Only a game whose time runs can be paused; a pause is always undone by the same key.
    if (!keeper_->Paused() && (!GameActive || CurrentPlay.start == GameStart::None || CurrentPlay.finished))
        return;
    keeper_->SetPaused(!keeper_->Paused());
}

void TForm1::RecordKey() {
    ShowMessage(this, RecordTable(ReadRecord(RecordFileName())));
}

} // namespace kalvo
