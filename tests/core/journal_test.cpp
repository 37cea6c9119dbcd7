/*
 * Tests the recovery journal. A Journal, set as a History's observer, writes the opening state and
 * each later step, undo, redo, absorb and save mark to a file in a folder of its own. readJournal
 * and readJournalFile replay those bytes into a RecoveredWork, whose document and history are
 * checked against the live ones. The tests cover replay after every kind of event, file modes and
 * discard, rewriting that bounds the file's size, torn and hostile bytes, and listing, claiming
 * and removing journals left without an owner. They also cover cleaning old journals and reporting
 * write failures while editing carries on.
 */
#include "animation/spin_colors.h"
#include "document/history.h"
#include "document/loading.h"
#include "recovery/journal.h"
#include "recovery/journal_format.h"
#include "recovery/recovery.h"
#include "support/document_fixture.h"
#include "support/fixtures.h"
#include "support/history_edits.h"
#include "support/picture_state.h"
#include "support/unwritable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

// A document as a load leaves it: the view's picture drawn from its pixels and palette.
Document loadedDocument(int n = 16)
{
    // Pixels are filled with a pattern in which every row differs as well as every column, so a
    // wrong or missing patch shows in the picture. For example, i = 321 gives 2247 + 1 = 2248,
    // which the uint8_t cast truncates to 200.
    Document doc = makeDocument(n);
    for (int i = 0; i < kPixelCount; ++i)
        (*doc.PixelBuffer)[i] = std::uint8_t(i * 7 + i / 320);
    // Only the entries past kMaxSpinColors are set, each to a distinct colour. For example, i = 2
    // gives 0x020406.
    for (int i = 0; i < 256; ++i)
        doc.PaletteTable[kMaxSpinColors + i] = ColorValue(i * 0x010203);
    // The view's picture is redrawn from the pixels and palette just set, so it matches them as it
    // would after a load.
    RenderInputImage(doc, *doc.InputImage);
    return doc;
}

void stroke(Document& doc, QPoint from, QPoint to, bool add = true)
{
    strokeSpinArea(doc, from, to, add);
}

// One window's document and history, journalled into a folder of its own.
struct Journalled {
    Document doc = loadedDocument();
    History history;
    Journal journal;
    // The observer is set before enable and reset so that the state reset records reaches the
    // journal as its head. clean says whether that starting state counts as saved.
    explicit Journalled(const QString& root, bool clean = true)
    {
        history.setObserver(&journal);
        journal.enable(root);
        history.reset(doc, clean, {doc.FileName, QString()});
    }
    // Members are destroyed in reverse order, so the journal goes before the history. Unhooking
    // here keeps the history from holding a pointer to a destroyed journal.
    ~Journalled() { history.setObserver(nullptr); }
    QString path() const { return journal.folder() + QStringLiteral("/journal"); }
    QByteArray bytes() const
    {
        QFile f(path());
        // A journal that cannot be opened yields empty bytes, which a read treats as nothing to
        // recover.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

std::optional<RecoveredWork> read(const QByteArray& bytes)
{
    return readJournal(bytes.constData(), std::size_t(bytes.size()));
}

// What undoing every step, then redoing every step, shows of a picture and its history; both are
// left as they were.
std::vector<PictureState> walk(Document& doc, History& history)
{
    // The count of redoable steps is kept so that, after undoing and then redoing everything, the
    // same number of undos puts the history back where it was. With 3 steps to undo and 1 to redo,
    // the result holds 1 + 3 + 4 = 8 states.
    const std::size_t redoable = history.redoCount();
    std::vector<PictureState> states{PictureState(doc)};
    while (history.undo(doc))
        states.emplace_back(doc);
    while (history.redo(doc))
        states.emplace_back(doc);
    for (std::size_t i = 0; i < redoable; ++i)
        history.undo(doc);
    return states;
}

// The recovered document and history against the live ones: picture, steps, saved state, name.
void expectSame(Journalled& live, RecoveredWork& work)
{
    EXPECT_EQ(PictureState(work.doc), PictureState(live.doc));
    EXPECT_EQ(work.history.undoCount(), live.history.undoCount());
    EXPECT_EQ(work.history.redoCount(), live.history.redoCount());
    EXPECT_EQ(work.history.atSavedState(), live.history.atSavedState());
    EXPECT_EQ(work.doc.FileName, live.doc.FileName);
    // undoName is only compared when there is a step to undo.
    if (live.history.canUndo()) {
        EXPECT_EQ(work.history.undoName(), live.history.undoName());
    }
}

// Each entry changes one Journalled. The test below runs them in this order against a single live
// window, so later entries rely on the state earlier ones leave; "redo", for example, needs the
// two undos before it.
struct Action {
    const char* name;
    std::function<void(Journalled&)> run;
    bool inStroke = false; // the picture holds a stroke not yet a step, which no journal has
};

void record(Journalled& j, const char* name)
{
    j.history.record(j.doc, QString::fromLatin1(name));
}

// A pixel is changed and absorbed into the current state without becoming a step, then the name is
// marked as saved. The journal must therefore carry the absorbed change along with the save mark.
void save(Journalled& j, const QString& name)
{
    // A save's rearranging is absorbed, then the state is the one written.
    (*j.doc.PixelBuffer)[bufferOffset(3, 3)] = 1;
    j.history.absorb(j.doc);
    j.doc.FileName = name;
    j.history.markSaved(name);
}

// After "save", the two steps that follow are undone back to the saved state, and "stroke drops
// the redo" then records a new step, which discards both redoable steps. "saved in a stroke"
// renames the file and forgets the saved state while an unrecorded stroke sits in the picture. The
// step after it records that stroke.
const Action kActions[] = {
    {"stroke",
     [](Journalled& j) {
         stroke(j.doc, {10, 10}, {40, 25}), record(j, "Free hand");
     }},
    {"layer pixel", [](Journalled& j) { j.doc.SpinColorLayers[5]->setPixel(319, 199, true), record(j, "Brush"); }},
    {"fewer colours", [](Journalled& j) { setCount(j.doc, 8), record(j, "Palette Edit"); }},
    {"undo", [](Journalled& j) { j.history.undo(j.doc); }},
    {"undo again", [](Journalled& j) { j.history.undo(j.doc); }},
    {"redo", [](Journalled& j) { j.history.redo(j.doc); }},
    {"tidy-up", [](Journalled& j) { j.doc.SpinColorLayers[0]->fill(false), j.history.absorb(j.doc); }},
    {"save", [](Journalled& j) { save(j, QStringLiteral("/tmp/saved.bmp")); }},
    {"stroke after save",
     [](Journalled& j) {
         stroke(j.doc, {100, 90}, {130, 80}), record(j, "Free hand");
     }},
    {"more colours", [](Journalled& j) { setCount(j.doc, 32), record(j, "Palette Edit"); }},
    {"undo to the saved state", [](Journalled& j) { j.history.undo(j.doc), j.history.undo(j.doc); }},
    {"stroke drops the redo",
     [](Journalled& j) {
         stroke(j.doc, {0, 199}, {319, 0}), record(j, "Line");
     }},
    {"header fields", [](Journalled& j) { j.doc.FileHeader.colorsUsed = 77, record(j, "Header"); }},
    {"saved in a stroke",
     [](Journalled& j) {
         stroke(j.doc, {5, 5}, {6, 6});
         j.doc.FileName = QStringLiteral("/tmp/other.bmp");
         // The document is given a new name while the stroke is still unrecorded, so after this
         // the history is never at its saved state.
         j.history.forgetSavedState(j.doc.FileName);
     },
     true},
    {"the stroke's step", [](Journalled& j) { record(j, "Free hand"); }},
};

// Each test gets a fresh temporary folder. The nested root path does not exist yet, so enabling a
// journal has to create it.
class JournalTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("data/rotavue/recovery"));
};

} // namespace

TEST_F(JournalTest, EveryEventIsRecoveredWithTheWholeHistory)
{
    Journalled live(root);
    for (const Action& action : kActions) {
        SCOPED_TRACE(action.name);
        action.run(live);
        // The file is read afresh after each action, so every event has to leave a complete
        // journal on disk. whole says no torn record was left at the end.
        std::optional<RecoveredWork> work = readJournalFile(live.path());
        ASSERT_TRUE(work);
        EXPECT_TRUE(work->whole);
        // With a stroke in progress the picture holds something no journal has, so only the saved
        // flag and the name can be compared.
        if (action.inStroke) {
            EXPECT_FALSE(work->history.atSavedState());
            EXPECT_EQ(work->doc.FileName, live.doc.FileName);
            continue;
        }
        expectSame(live, *work);
        // Every state the history reaches, back to where it started, and forward again.
        live.history.setObserver(nullptr);
        const std::vector<PictureState> liveStates = walk(live.doc, live.history);
        live.history.setObserver(&live.journal);
        // Walking the recovered history must pass through exactly the live states, both back to
        // the start and forward again.
        EXPECT_EQ(walk(work->doc, work->history), liveStates);
    }
}

TEST_F(JournalTest, FilesAreTheOwnersAloneAndGoOnDiscard)
{
    Journalled live(root);
    stroke(live.doc, {1, 1}, {9, 9});
    record(live, "Free hand");
    struct stat st {};
    // The root, the window's folder, the journal and its lock must be owner-only: folders 0700 and
    // files 0600.
    ASSERT_EQ(::stat(QFile::encodeName(root).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(live.journal.folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(live.path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(live.journal.folder() + QStringLiteral("/lock")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QString folder = live.journal.folder();
    live.journal.discard();
    // discard removes the whole folder, not only its files.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(JournalTest, RewriteKeepsItShortAndRecoverable)
{
    Journalled live(root);
    // A small budget drops old steps, and a journal beyond twice what the history holds is
    // rewritten.
    live.history = History(40000);
    live.history.setObserver(&live.journal);
    live.history.reset(live.doc, true, {live.doc.FileName, QString()});
    qint64 largest = 0;
    for (int i = 0; i < 400; ++i) {
        // The start points wrap inside the picture: x stays below 300 + 20 and y below 180 + 15.
        // Every third stroke passes false for the last argument. For example, i = 3 runs from
        // (111, 33) to (131, 48) with false.
        stroke(live.doc, {(i * 37) % 300, (i * 11) % 180}, {(i * 37) % 300 + 20, (i * 11) % 180 + 15}, i % 3 != 0);
        record(live, "Free hand");
        // Every fifth step is undone, so the journal also holds undo events, and the next record
        // discards that redo.
        if (i % 5 == 4) live.history.undo(live.doc);
        largest = std::max(largest, live.journal.size());
    }
    // At every point the file stayed within twice the history's bytes plus 60000 bytes of slack,
    // which only holds if the journal is rewritten as it grows.
    EXPECT_LE(largest, 2 * (qint64(live.history.bytes()) + 60000));
    // The reader is given the same 40000 budget. startKept is false because old steps were
    // dropped, so the recovered history no longer reaches the first state.
    std::optional<RecoveredWork> work = readJournalFile(live.path(), 40000);
    ASSERT_TRUE(work);
    expectSame(live, *work);
    EXPECT_FALSE(work->history.startKept());
}

TEST_F(JournalTest, TornLastRecordIsDroppedAtEveryByte)
{
    Journalled live(root);
    stroke(live.doc, {10, 10}, {60, 40});
    record(live, "Free hand");
    setCount(live.doc, 4);
    record(live, "Palette Edit");
    const PictureState before(live.doc);
    const QByteArray start = live.bytes();
    stroke(live.doc, {200, 10}, {220, 25});
    record(live, "Free hand");
    const QByteArray whole = live.bytes();
    // Records are only appended, so the journal before the last step must be a prefix of the whole
    // one.
    ASSERT_EQ(whole.left(start.size()), start);
    // Every cut from the end of the second step up to one byte short of the whole file leaves the
    // third record torn. Reading must stop at that record's start and give back the two steps and
    // the picture as they were before it. whole is true only for the cut at the exact record
    // boundary.
    for (qsizetype cut = start.size(); cut < whole.size(); ++cut) {
        std::optional<RecoveredWork> work = read(whole.left(cut));
        ASSERT_TRUE(work) << cut;
        EXPECT_EQ(work->whole, cut == start.size()) << cut;
        EXPECT_EQ(work->goodBytes, std::size_t(start.size())) << cut;
        EXPECT_EQ(work->history.undoCount(), 2u) << cut;
        EXPECT_TRUE(PictureState(work->doc) == before) << cut;
    }
}

namespace {

// A journal of a head and two steps, and what each of its records starts at.
struct SmallJournal {
    // starts[0] is where the first step's record begins, just past the head. starts[1] is where
    // the second step's record begins.
    QByteArray bytes;
    std::vector<qsizetype> starts;
    PictureState base, first;
};

SmallJournal smallJournal(const QString& root)
{
    Journalled live(root);
    // first starts as a copy of the base picture and is overwritten once the first step is
    // recorded.
    SmallJournal s{{}, {}, PictureState(live.doc), PictureState(live.doc)};
    s.starts.push_back(live.bytes().size());
    stroke(live.doc, {10, 10}, {60, 40});
    record(live, "Free hand");
    s.first = PictureState(live.doc);
    s.starts.push_back(live.bytes().size());
    stroke(live.doc, {100, 100}, {160, 140});
    record(live, "Free hand");
    s.bytes = live.bytes();
    return s;
}

// The head and the first step are kept, and the second step's record is replaced by record.
QByteArray withRecord(const SmallJournal& s, const QByteArray& record)
{
    return s.bytes.left(s.starts[1]) + record;
}

PartPatch pixelsAt(GridRect r)
{
    PartPatch p;
    p.part = kPixelsPart;
    p.rect = r;
    // One byte for each cell of the rectangle, rows times width, all set to 9.
    p.after.assign(std::size_t(r.rows) * r.width, 9);
    return p;
}

QByteArray stepRecord(std::vector<PartPatch> patches, int count = 16)
{
    PictureScalars scalars;
    scalars.SpinColorCount = std::uint8_t(count);
    // A Step record carrying the given patches and a spin colour count. The count is cast to
    // uint8_t.
    return journal::changeRecord(journal::RecordType::Step, 1, QStringLiteral("Step"), patches, scalars);
}

} // namespace

TEST_F(JournalTest, DamagedOrHostileJournalsGiveBackTheirGoodPart)
{
    const SmallJournal s = smallJournal(root);
    journal::Event undo;
    undo.type = journal::RecordType::Undo;
    PartPatch dropArea;
    dropArea.part = kSpinAreaPart;
    dropArea.presentAfter = false;
    PartPatch dropLayer = dropArea;
    dropLayer.part = kFirstLayerPart + 2;
    // Flipping bit 0x40 of one byte leaves the length intact but makes that record's checksum
    // fail.
    auto flipped = [&](qsizetype at) {
        QByteArray b = s.bytes;
        b[at] = char(b[at] ^ 0x40);
        return b;
    };
    auto lengthPastEnd = [&] {
        QByteArray b = s.bytes;
        const std::uint32_t huge = 0x7FFFFFF0u;
        // The first four bytes of the second record are overwritten, giving it a length far past
        // the end of the file.
        std::memcpy(b.data() + s.starts[1], &huge, 4);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        int steps; // -1: nothing to recover
    };
    // steps is the number of undoable steps recovery must give back. Each bad record that follows
    // a good part leaves that good part recoverable, while damage in the magic or the head leaves
    // nothing. "undo beyond the start" undoes the single kept step, and the undos after it cannot
    // apply, so 0 steps remain. "a second head" is the head's bytes without its first eight, the
    // magic, appended as if they were a record.
    const Case cases[] = {
        {"empty", QByteArray(), -1},
        {"wrong magic", QByteArray("RVJRNL02") + s.bytes.mid(8), -1},
        {"a bitmap", QByteArray("BM") + QByteArray(4000, '\0'), -1},
        {"cut in the head", s.bytes.left(s.starts[0] - 3), -1},
        {"checksum wrong in the head", flipped(20), -1},
        {"checksum wrong in the middle", flipped(s.starts[0] + 12), 0},
        {"length past the end", lengthPastEnd(), 1},
        {"rectangle below the picture", withRecord(s, stepRecord({pixelsAt({190, 20, 0, 10})})), 1},
        {"rectangle right of the picture", withRecord(s, stepRecord({pixelsAt({0, 1, 315, 10})})), 1},
        {"empty rectangle", withRecord(s, stepRecord({pixelsAt({0, 0, 0, 10})})), 1},
        {"no spin area", withRecord(s, stepRecord({dropArea})), 1},
        {"a colour layer missing", withRecord(s, stepRecord({dropLayer})), 1},
        {"more colours than layers", withRecord(s, stepRecord({}, 20)), 1},
        {"no spin colours", withRecord(s, stepRecord({}, 0)), 1},
        {"a second head", withRecord(s, s.bytes.mid(8, s.starts[0] - 8)), 1},
        {"undo beyond the start",
         withRecord(s, journal::eventRecord(undo) + journal::eventRecord(undo) + journal::eventRecord(undo)), 0},
        {"unknown record",
         withRecord(s,
                    [&undo] {
                        QByteArray r = journal::eventRecord(undo);
                        // Byte 4 of the record is set to a value the reader does not know as a
                        // record type.
                        r[4] = 99;
                        return r;
                    }()),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RecoveredWork> work = read(c.bytes);
        ASSERT_EQ(work.has_value(), c.steps >= 0);
        if (!work) continue;
        EXPECT_EQ(int(work->history.undoCount()), c.steps);
        // With no steps left the picture must be the base. With one step and nothing to redo it
        // must be the first step's picture.
        if (c.steps == 0) {
            EXPECT_TRUE(PictureState(work->doc) == s.base);
        } else if (work->history.redoCount() == 0) {
            EXPECT_TRUE(PictureState(work->doc) == s.first);
        }
    }
}

// The steps a listing offers are the ones a recovery gives back: the listing checks every undo and
// redo as the replay does, and the records it reads may lie anywhere in the file's reads.
TEST_F(JournalTest, ListingCountsTheStepsRecoveryFinds)
{
    const SmallJournal s = smallJournal(root);
    const QByteArray oneStep = s.bytes.left(s.starts[1]);
    journal::Event undo, redo;
    undo.type = journal::RecordType::Undo;
    redo.type = journal::RecordType::Redo;
    const QByteArray pair = journal::eventRecord(undo) + journal::eventRecord(redo);
    // 10000 undo-and-redo pairs take the file past any single read, so the walk has to follow
    // records across reads.
    const QByteArray pairs = pair.repeated(10000); // some 170 KB
    auto garbled = [](QByteArray record) {
        // Flipping the low bit of byte 6 makes the record's checksum fail.
        record[6] = char(record[6] ^ 0x01);
        return record;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        int steps;
    };
    // Reading stops at the first record that fails, and everything after it is ignored. An undo
    // that cancels the one step leaves 0. A bad redo after that undo also leaves 0. A torn or bad
    // undo leaves 1. A redo with nothing undone stops reading, so the undo after it never counts.
    const Case cases[] = {
        {"undo and redo over many reads", oneStep + pairs, 1},
        {"an undo after them", oneStep + pairs + journal::eventRecord(undo), 0},
        {"checksum wrong in a redo", oneStep + pairs + journal::eventRecord(undo) + garbled(journal::eventRecord(redo)),
         0},
        {"checksum wrong in an undo", oneStep + pairs + garbled(journal::eventRecord(undo)) + pair, 1},
        {"a torn undo", oneStep + pairs + journal::eventRecord(undo).left(10), 1},
        {"a redo with nothing undone", oneStep + journal::eventRecord(redo) + journal::eventRecord(undo), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RecoveredWork> work = read(c.bytes);
        ASSERT_TRUE(work);
        EXPECT_EQ(int(work->history.undoCount()), c.steps);
        QTemporaryDir listed;
        const QString folder = listed.filePath(QStringLiteral("j"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(listed.path()).constData(), 0700);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        writeFile(folder + QStringLiteral("/journal"), c.bytes);
        // A journal at its clean start offers nothing.
        const std::vector<JournalInfo> found = listRecoverable(listed.path());
        ASSERT_EQ(found.size(), c.steps > 0 ? 1u : 0u);
        if (c.steps > 0) {
            EXPECT_EQ(found[0].steps, c.steps);
            EXPECT_TRUE(found[0].stepsCounted);
        }
    }

    // More records than a listing walks: offered, and not said to hold a count it did not finish.
    QTemporaryDir listed;
    const QString folder = listed.filePath(QStringLiteral("j"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(listed.path()).constData(), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // 2^18 pairs, about 524000 records, are written, more than the listing walks.
    writeFile(folder + QStringLiteral("/journal"), oneStep + pair.repeated(1 << 18));
    const std::vector<JournalInfo> found = listRecoverable(listed.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].stepsCounted);
    // A listing that did not finish counting still offers the journal and says so in its text,
    // rather than showing a partial count.
    EXPECT_EQ(found[0].stepsText(), QStringLiteral("too many steps to count"));
}

TEST_F(JournalTest, HostileLengthsStayWithinMemoryBounds)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
#else
    const SmallJournal s = smallJournal(root);
    // The memory limit is applied in a child process so it does not restrict the test runner. The
    // child reports its result through its exit status.
    const pid_t child = ::fork();
    if (child == 0) {
        // Address space is capped at 1 GiB, so any allocation sized from the 0x7FFFFFF0 length
        // claim would fail.
        rlimit limit{std::size_t(1) << 30, std::size_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &limit);
        QByteArray huge = s.bytes;
        const std::uint32_t claim = 0x7FFFFFF0u;
        std::memcpy(huge.data() + s.starts[1], &claim, 4);
        bool ok = read(huge) && read(huge)->history.undoCount() == 1;
        // Packed data that claims two gigabytes: the claim is checked before anything is made.
        QByteArray lying = qCompress(QByteArray(65024, 'x'));
        // qCompress starts its data with a big-endian expected size. Setting the top byte to 0x7F
        // makes it claim about two gigabytes.
        lying[0] = char(0x7F);
        std::vector<std::uint8_t> pixels;
        ColorValue palette[256];
        ok = ok && !journal::unpackViewPicture(lying, pixels, palette);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
}

TEST_F(JournalTest, OnlyJournalsWithoutARunningOwnerAreListed)
{
    auto first = std::make_unique<Journalled>(root);
    Journalled second(root);
    stroke(first->doc, {1, 1}, {50, 50});
    record(*first, "Free hand");
    stroke(second.doc, {1, 1}, {50, 50});
    record(second, "Free hand");
    // Both journals still have a running owner, so none is listed and the second cannot be
    // claimed.
    EXPECT_TRUE(listRecoverable(root).empty());
    EXPECT_FALSE(claimJournal(root, QFileInfo(second.journal.folder()).fileName()));

    // The first program ends without cleaning up, as a crash leaves it.
    first->history.setObserver(nullptr);
    const QString id = QFileInfo(first->journal.folder()).fileName();
    // Destroying the window without discard leaves its folder and file on disk. After that it is
    // listed as having no running owner.
    first.reset();
    const std::vector<JournalInfo> found = listRecoverable(root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, id);
    EXPECT_EQ(found[0].title(), QStringLiteral("memory.bmp"));
    EXPECT_EQ(found[0].steps, 1);
    EXPECT_FALSE(found[0].damaged);
    EXPECT_EQ(journalThumbnail(found[0]).size(), QSize(160, 100));

    // While claimed, the journal is neither listed nor removable. Once the claim is released, it
    // can be removed.
    std::optional<ClaimedJournal> claimed = claimJournal(root, id);
    ASSERT_TRUE(claimed);
    EXPECT_TRUE(listRecoverable(root).empty());
    EXPECT_FALSE(removeJournal(root, id));
    claimed.reset();
    EXPECT_TRUE(removeJournal(root, id));
    EXPECT_TRUE(listRecoverable(root).empty());
    // An id that climbs out of the root is refused.
    EXPECT_FALSE(removeJournal(root, QStringLiteral("../..")));
}

TEST_F(JournalTest, ListingNamesImportsAndKeepsDamagedAndCleansOldSavedOnes)
{
    {
        // The first window starts unclean, from an import with no file name. Its reset is repeated
        // so the head records the import path. Its observer is detached so the window ends as a
        // crash leaves it, with the journal kept.
        Journalled imported(root, false);
        imported.doc.FileName.clear();
        imported.doc.ImportedFrom = QStringLiteral("/photos/cat.jpg");
        imported.history.reset(imported.doc, false, {QString(), imported.doc.ImportedFrom});
        imported.history.setObserver(nullptr);
    }
    {
        Journalled saved(root);
        stroke(saved.doc, {1, 1}, {50, 50});
        record(saved, "Free hand");
        // Undoing the only step brings the second journal back to its saved state.
        saved.history.undo(saved.doc);
        saved.history.setObserver(nullptr);
    }
    QDir().mkpath(root + QStringLiteral("/broken"));
    // A folder whose journal begins with the magic but holds no valid record counts as damaged.
    writeFile(root + QStringLiteral("/broken/journal"), QByteArray("RVJRNL01 not a record"));

    std::vector<JournalInfo> found = listRecoverable(root);
    ASSERT_EQ(found.size(), 2u);
    const auto imported = std::find_if(found.begin(), found.end(), [](auto& i) { return !i.damaged; });
    ASSERT_NE(imported, found.end());
    EXPECT_EQ(imported->title(), QStringLiteral("imported from cat.jpg, not saved"));
    const auto damaged = std::find_if(found.begin(), found.end(), [](auto& i) { return i.damaged; });
    ASSERT_NE(damaged, found.end());
    EXPECT_EQ(damaged->title(), QStringLiteral("damaged"));
    EXPECT_FALSE(claimJournal(root, QStringLiteral("broken")));
    // Three journals on disk: the one back at its saved state is not offered, and stays while young.
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
    // Once old, it goes, and so does the damaged one; the unsaved work stays however old.
    found = cleanAndListRecoverable(root, -1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].damaged);
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(JournalTest, UnwritableFolderIsReportedOnceADocumentAndEditingGoesOn)
{
    QStringList reasons;
    Document doc = loadedDocument();
    History history;
    Journal journal;
    history.setObserver(&journal);
    // Every failure reason is collected, so the test can count how often one was reported.
    journal.onFailure([&reasons](const QString& reason) { reasons << reason; });
    QDir().mkpath(root);
    journal.enable(root);
    history.reset(doc, true, {doc.FileName, QString()});
    ASSERT_FALSE(journal.folder().isEmpty());
    {
        // The disk fills up after the head.
        const FileSizeLimit full(rlim_t(journal.size() + 100));
        for (int i = 0; i < 5; ++i) {
            stroke(doc, {i * 20, 0}, {i * 20 + 15, 150});
            // record still succeeds when the journal cannot write, so editing goes on.
            EXPECT_TRUE(history.record(doc, QStringLiteral("Free hand")));
        }
    }
    // Five failing steps give a single report for this document.
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_FALSE(reasons[0].isEmpty());
    EXPECT_EQ(history.undoCount(), 5u);
    // What was written before it filled up is still good.
    std::optional<RecoveredWork> work =
        readJournalFile(QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)[0].filePath() + "/journal");
    ASSERT_TRUE(work);
    EXPECT_LT(work->history.undoCount(), 5u);

    // The next document tries again, and a folder that cannot be written is said once more.
    const QString readOnly = dir.filePath(QStringLiteral("readonly/rotavue"));
    QDir().mkpath(readOnly);
    // The folder is made read-only and searchable, so the recovery folder inside it cannot be
    // created.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    journal.enable(readOnly + QStringLiteral("/recovery"));
    {
        const PermissionsApply strict;
        history.reset(doc, true, {doc.FileName, QString()});
        stroke(doc, {0, 0}, {300, 190});
        EXPECT_TRUE(history.record(doc, QStringLiteral("Free hand")));
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The next document's reset tries the new folder, fails, and reports once more. The journal is
    // left with no folder.
    EXPECT_EQ(reasons.size(), 2);
    EXPECT_TRUE(journal.folder().isEmpty());
    // Once write permission is restored, a new reset creates a folder again without any new
    // report.
    history.reset(doc, true, {doc.FileName, QString()});
    EXPECT_FALSE(journal.folder().isEmpty());
    EXPECT_EQ(reasons.size(), 2);
    history.setObserver(nullptr);
}
