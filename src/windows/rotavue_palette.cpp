/*
 * Runs the Palette Edit dialog, which edits a working copy of the main window's spin colours. Each
 * time the program shows it, it copies the count and colours from the owner into edit, selects the
 * cell under the main window's Begin, and shows the strip. A press, drag and release on the strip
 * picks a run of cells from FirstIndex to LastIndex; the first group of bars and digit boxes shows
 * the first selected colour, and the second group shows the last one, or stands greyed when a
 * single colour is selected. Bar moves change the working colours through MoveChannelBar. The
 * ShowingSelection flag keeps bar changes made by the display from counting as edits. OK hands the
 * working set back through SetSpinColors; Cancel leaves the document untouched.
 */
#include "rotavue_palette.h"

#include "rotavue_main.h"
#include "ui/controls.h"
#include "ui/screen_room.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <cmath>

using namespace rv;

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);
const std::array<QColor, 3> kChannelColors{QColor(0xFF, 0, 0), QColor(0, 0xFF, 0), QColor(0, 0, 0xFF)};
// The order matches the bar index k; ScrollChange finds a bar as int(channel) / 8, so each
// channel's value divided by 8 must give its index here.
constexpr std::array<Channel, 3> kChannels{Channel::Red, Channel::Green, Channel::Blue};

// The number of colours: changed only by its arrows, arrow keys and the wheel, never typed into.
class CountBox : public QSpinBox {
public:
    // The read-only line edit blocks typing, while the arrows, arrow keys and wheel still step the
    // value.
    explicit CountBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

void setRole(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(role, c);  // every colour group, so that a disabled control shows it too
    w->setPalette(pal);
}

QString colorCaption(int index) { return QStringLiteral("Color %1").arg(index); }

}  // namespace

TForm2::TForm2(TForm1* owner) : QDialog(owner), owner_(owner)
{
    setWindowTitle(QStringLiteral("Palette Edit"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Every child is placed by absolute geometry, so the size is fixed to match.
    setFixedSize(425, 245);
    rv::ui::keepFrameOnScreen(this);
    // The layout is laid out in pixels for an 11-pixel dialog font.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    buildLayout();
    wireHandlers();
}

void TForm2::buildLayout()
{
    Image1 = new ui::ImageControl(this);
    Image1->setGeometry(16, 16, 256, 25);
    Image1->setImage(&strip);
    Label1 = new QLabel(QStringLiteral("&Number of color"), this);
    Label1->move(288, 18);
    QFont narrow = Label1->font();  // 80 pixels up to the spin box
    narrow.setStretch(QFont::Condensed);
    Label1->setFont(narrow);
    SpinEdit1 = new CountBox(this);
    SpinEdit1->setGeometry(368, 16, 36, 23);
    // The 32 at the top of the range matches the 32-entry colour arrays that GetSpinColors fills.
    SpinEdit1->setRange(8, 32);
    SpinEdit1->setSingleStep(1);
    SpinEdit1->setValue(16);
    Label1->setBuddy(SpinEdit1);

    GroupBox1 = new QGroupBox(QStringLiteral("Color 1"), this);
    GroupBox1->setGeometry(8, 52, 201, 153);
    GroupBox2 = new QGroupBox(QStringLiteral("Color 2"), this);
    GroupBox2->setGeometry(216, 52, 201, 153);
    buildGroup(GroupBox1, bars1, boxes1);
    buildGroup(GroupBox2, bars2, boxes2);
    // The named members are aliases of the array entries, so both names reach the same widgets.
    RScroll1 = bars1[0], GScroll1 = bars1[1], BScroll1 = bars1[2];
    RScroll2 = bars2[0], GScroll2 = bars2[1], BScroll2 = bars2[2];
    Edit1 = boxes1[0], Edit2 = boxes1[1], Edit3 = boxes1[2];
    Edit4 = boxes2[0], Edit5 = boxes2[1], Edit6 = boxes2[2];
    // buildGroup creates one ColorPanel in each group, and this is the one found here.
    Panel1 = GroupBox1->findChild<ui::ColorPanel*>();
    Panel2 = GroupBox2->findChild<ui::ColorPanel*>();
    setRole(GroupBox1, QPalette::WindowText, Qt::black);
    setRole(GroupBox2, QPalette::WindowText, kGrey);
    // The second group starts greyed, as for a single colour; ShowSelectedColors switches it on
    // and off afterwards.
    GroupBox2->setEnabled(false);
    for (int k = 0; k < 3; ++k) {
        setRole(boxes1[k], QPalette::Base, kChannelColors[k]);
        setRole(boxes2[k], QPalette::Base, kSilver);
        boxes1[k]->setText(QStringLiteral("255"));
    }

    Label2 = new QLabel(QStringLiteral("Hint : You can select multiple color to edit.."), this);
    Label2->move(16, 220);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(256, 216, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(344, 216, 75, 25);

    QWidget* order[] = {SpinEdit1, RScroll1, Edit1, GScroll1, Edit2, BScroll1, Edit3, RScroll2,
                        Edit4,     GScroll2, Edit5, BScroll2, Edit6, Button1, Button2};
    // Each widget is chained to the next, so the 15 widgets take 14 calls.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm2::buildGroup(QGroupBox* group, std::array<QScrollBar*, 3>& bars, std::array<QLineEdit*, 3>& boxes)
{
    auto* panel = new ui::ColorPanel(group);
    panel->setGeometry(16, 24, 57, 33);
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), group);
    for (int k = 0; k < 3; ++k) {
        bars[k] = new QScrollBar(Qt::Horizontal, group);
        // Rows are 24 pixels apart: the bars sit at y 72, 96 and 120, and the 22-pixel boxes at
        // 69, 93 and 117 are centred on them.
        bars[k]->setGeometry(8, 72 + 24 * k, 153, 16);
        bars[k]->setRange(0, 255);
        bars[k]->setSingleStep(1);
        bars[k]->setPageStep(64);
        bars[k]->setFocusPolicy(Qt::StrongFocus);
        boxes[k] = new QLineEdit(group);
        boxes[k]->setGeometry(165, 69 + 24 * k, 28, 22);
        boxes[k]->setMaxLength(kNumberBoxLength);
        // Typed or pasted, only digits get in.
        boxes[k]->setValidator(digits);
    }
    // The third box stands on a blue background, so its text is white.
    setRole(boxes[2], QPalette::Text, Qt::white);
}

void TForm2::wireHandlers()
{
    auto pointerX = [](QMouseEvent* e) { return ui::pointerPixel(e).x(); };
    connect(Image1, &ui::ImageControl::mousePressed, this, [=, this](QMouseEvent* e) { Image1MouseDown(pointerX(e)); });
    // A double click is handled as a press, so a quick second click still selects a cell.
    connect(Image1, &ui::ImageControl::doubleClicked, this, [=, this](QMouseEvent* e) { Image1MouseDown(pointerX(e)); });
    connect(Image1, &ui::ImageControl::mouseMoved, this, [=, this](QMouseEvent* e) { Image1MouseMove(pointerX(e)); });
    connect(Image1, &ui::ImageControl::mouseReleased, this, [=, this](QMouseEvent* e) { Image1MouseUp(pointerX(e)); });
    connect(RScroll1, &QScrollBar::valueChanged, this, &TForm2::RScroll1Change);
    connect(GScroll1, &QScrollBar::valueChanged, this, &TForm2::GScroll1Change);
    connect(BScroll1, &QScrollBar::valueChanged, this, &TForm2::BScroll1Change);
    connect(RScroll2, &QScrollBar::valueChanged, this, &TForm2::RScroll2Change);
    connect(GScroll2, &QScrollBar::valueChanged, this, &TForm2::GScroll2Change);
    connect(BScroll2, &QScrollBar::valueChanged, this, &TForm2::BScroll2Change);
    for (int k = 0; k < 3; ++k) {
        connect(boxes1[k], &QLineEdit::textChanged, this, [this, k] { EditChange(boxes1[k], bars1[k]); });
        connect(boxes2[k], &QLineEdit::textChanged, this, [this, k] { EditChange(boxes2[k], bars2[k]); });
    }
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm2::SpinEdit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    // Cancel never calls SetSpinColors, so no edit reaches the document.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm2::showEvent(QShowEvent* event)
{
    // Only a show by the program reloads and centres the dialog; a show sent by the window system
    // keeps the edits in progress.
    if (!event->spontaneous()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        FormActivate();
    }
    QDialog::showEvent(event);
}

void TForm2::FormActivate()
{
    // A drag left over from an earlier showing must not go on extending.
    edit.Selecting = false;
    // Edits change only this copy until OK.
    owner_->GetSpinColors(edit.WorkCount, edit.WorkColors);
    {
        // The control shows the document's count; that is no change of the count by the user.
        const QSignalBlocker quiet(SpinEdit1);
        // Without the blocker, SpinEdit1Change would reset the selection without regard to Begin.
        SpinEdit1->setValue(edit.WorkCount);
    }
    // On the colour under the main window's Begin (a double click on the strip has put it on the first).
    ResetSelection(edit, owner_->editSession().document().BeginIndex);
    setCaptions();
    ShowSelectedColors();
}

void TForm2::Button1Click()
{
    // The owner records the whole set as one edit through session.edit.
    owner_->SetSpinColors(edit.WorkCount, edit.WorkColors);
    accept();
}

// ---- The strip ----

void TForm2::Image1MouseDown(int x)
{
    if (edit.WorkCount == 0) return;
    // A press picks the cell under x; only the strip is redrawn, and the bars and boxes wait for
    // the release.
    PressCell(edit, StripCellAt(x, Image1->width(), edit.WorkCount));
    setCaptions();
    DrawColorStrip();
}

void TForm2::Image1MouseMove(int x)
{
    // Moves count only while Selecting is set; FormActivate and a release clear it.
    if (!edit.Selecting) return;
    ExtendSelection(edit, StripCellAt(x, Image1->width(), edit.WorkCount));
    setCaptions();
    DrawColorStrip();
}

void TForm2::Image1MouseUp(int x)
{
    if (edit.WorkCount == 0) return;
    // Selecting is cleared first, so a move after the release no longer extends the selection.
    edit.Selecting = false;
    ExtendSelection(edit, StripCellAt(x, Image1->width(), edit.WorkCount));
    setCaptions();
    // Unlike press and move, the release also brings the bars and boxes to the new selection.
    ShowSelectedColors();
}

void TForm2::setCaptions()
{
    // The captions show the indices as stored, so index 3 reads "Color 3".
    GroupBox1->setTitle(colorCaption(edit.FirstIndex));
    GroupBox2->setTitle(colorCaption(edit.LastIndex));
}

void TForm2::DrawColorStrip()
{
    if (edit.WorkCount == 0) return;
    const int w = StripCellWidth(edit.WorkCount), width = StripWidth(edit.WorkCount), h = Image1->height();
    Image1->resize(width, h);
    // The image is reallocated only when the count changes its size.
    if (strip.size() != QSize(width, h)) strip = QImage(width, h, QImage::Format_RGB32);
    {
        QPainter p(&strip);
        // Cell i starts at x = w * i; with w of 8, cell 3 covers x 24 to 31.
        for (int i = 0; i < edit.WorkCount; ++i) p.fillRect(QRect(w * i, 0, w, h), ui::toQColor(edit.WorkColors[i]));
        // The frame spans First to Last inclusive: First 2, Last 4 and w 8 give x 16 and width 24.
        const QRect sel(w * edit.FirstIndex, 0, w * (edit.LastIndex - edit.FirstIndex + 1), h);
        // QRect's bottom() and right() are the last pixel inside, so all four one-pixel lines lie
        // inside the selection.
        p.fillRect(QRect(sel.left(), sel.top(), sel.width(), 1), Qt::white);
        p.fillRect(QRect(sel.left(), sel.bottom(), sel.width(), 1), Qt::white);
        p.fillRect(QRect(sel.left(), sel.top(), 1, sel.height()), Qt::white);
        p.fillRect(QRect(sel.right(), sel.top(), 1, sel.height()), Qt::white);
    }
    Image1->update();
    Panel1->setColor(edit.WorkColors[edit.FirstIndex]);
    // For a single colour the second panel keeps the silver that ShowSelectedColors gives it.
    if (!edit.singleColor()) Panel2->setColor(edit.WorkColors[edit.LastIndex]);
}

// ---- Bars and boxes ----

void TForm2::showChannels(const std::array<QScrollBar*, 3>& bars, const std::array<QLineEdit*, 3>& boxes, ColorValue c)
{
    for (int k = 0; k < 3; ++k) {
        bars[k]->setValue(channelOf(c, kChannels[k]));
        // The box copies the bar's value after setValue, so it shows what the bar holds, within 0
        // to 255.
        boxes[k]->setText(QString::number(bars[k]->value()));
    }
}

void TForm2::ShowSelectedColors()
{
    DrawColorStrip();
    // Bar changes from here on are the display catching up, not edits. A box rewritten here runs its
    // change handling, which finds its bar already in place and so changes no colour.
    ShowingSelection = true;
    Panel1->setColor(edit.WorkColors[edit.FirstIndex]);
    showChannels(bars1, boxes1, edit.WorkColors[edit.FirstIndex]);
    if (edit.singleColor()) {
        setRole(GroupBox2, QPalette::WindowText, kGrey);
        GroupBox2->setEnabled(false);
        // The same silver as kSilver, for the greyed group.
        Panel2->setColor(0xC0C0C0);
        for (int k = 0; k < 3; ++k) {
            // ShowingSelection is still set, so zeroing these bars changes no colour.
            bars2[k]->setValue(0);
            boxes2[k]->setText(QString());
            setRole(boxes2[k], QPalette::Base, kSilver);
        }
    } else {
        setRole(GroupBox2, QPalette::WindowText, Qt::black);
        GroupBox2->setEnabled(true);
        Panel2->setColor(edit.WorkColors[edit.LastIndex]);
        showChannels(bars2, boxes2, edit.WorkColors[edit.LastIndex]);
        for (int k = 0; k < 3; ++k) setRole(boxes2[k], QPalette::Base, kChannelColors[k]);
    }
    ShowingSelection = false;
}

void TForm2::ScrollChange(Channel channel, bool colorOneBar)
{
    // Bar changes made while the selection is displayed are ignored.
    if (ShowingSelection) return;
    const int k = int(channel) / 8;
    // The move is given both groups' values for this channel.
    MoveChannelBar(edit, channel, colorOneBar, bars1[k]->value(), bars2[k]->value());
    QScrollBar* bar = colorOneBar ? bars1[k] : bars2[k];
    QLineEdit* box = colorOneBar ? boxes1[k] : boxes2[k];
    // Rewriting the box runs EditChange, which finds the bar already at this value, so no second
    // change fires before the display is refreshed.
    box->setText(QString::number(bar->value()));
    DrawColorStrip();
}

void TForm2::EditChange(QLineEdit* box, QScrollBar* bar)
{
    // Text that gives no value leaves the bar as it is; a rewrite puts "255" in the box, which
    // runs this handler again on the new text.
    const std::optional<NumberBoxValue> v = ReadNumberBox(box->text());
    if (!v) return;
    if (v->rewrite) box->setText(QStringLiteral("255"));
    // A new value emits valueChanged, and ScrollChange applies it to the working colours before
    // the display is refreshed.
    bar->setValue(v->value);
    ShowSelectedColors();
}

void TForm2::SpinEdit1Change()
{
    // The spin box's range of 8 to 32 keeps the count within the 32-entry arrays.
    edit.WorkCount = std::uint8_t(SpinEdit1->value());
    // The old selection may lie past the new count, so it is reset.
    ResetSelection(edit);
    setCaptions();
    ShowSelectedColors();
}
