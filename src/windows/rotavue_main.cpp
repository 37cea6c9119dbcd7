#include "rotavue_main.h"

#include "desktop/desktop_files.h"
#include "document/color_layers.h"
#include "document/errors.h"
#include "document/loading.h"
#include "rotavue_about.h"
#include "rotavue_palette.h"
#include "rotavue_text.h"
#include "ui/first_paint.h"
#include "ui/glyphs.h"
#include "ui/owner_draw.h"
#include "ui/picture_area.h"
#include "ui/readout_width.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDynamicPropertyChangeEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace rv;
using rv::ui::setHint;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), dialogs(std::make_unique<ui::Dialogs>())
{
    setWindowTitle(QStringLiteral("Rotavue"));
    resize(573, 456);
    buildMenus();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    buildToolPanel();
    buildPictureArea();
    buildBottomPanel();
    buildStatusBar();

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolPanel);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(BottomPanel);

    Timer1 = new QTimer(this);
    Timer1->setInterval(120);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1);
    wireHandlers();
    buildKeys();
    session.attach(toolWindow);
    session.observe(&journal);
    journal.onFailure([this](const QString& reason) {
        StatusPanel2->setText(QStringLiteral("Unsaved work is not being backed up: %1.").arg(reason));
    });
    qApp->installEventFilter(this);

    // Centred, its title bar kept on the screen even where the window is taller than the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(free.center().x() - width() / 2, std::max(free.top(), free.center().y() - height() / 2));
    }
    restoreWindowGeometry();
    updateRecentMenu();
    setAcceptDrops(true);
    // A recent file noted at start-up is written once the window is on the screen, after what its
    // first paint queued.
    ui::afterFirstPaint(this, [this] { QTimer::singleShot(0, this, [this] { storeNotedRecentFile(); }); });
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    storeNotedRecentFile();
}

void TForm1::setDialogs(TForm2* f2, TForm3* f3, TAboutBox* about)
{
    form2 = f2;
    form3 = f3;
    aboutBox = about;
}

TForm2& TForm1::paletteEditDialog()
{
    if (!form2) form2 = (ownForm2 = std::make_unique<TForm2>(this)).get();
    return *form2;
}

TForm3& TForm1::textInputDialog()
{
    if (!form3) form3 = (ownForm3 = std::make_unique<TForm3>(this)).get();
    return *form3;
}

TAboutBox& TForm1::aboutDialog()
{
    if (!aboutBox) aboutBox = (ownAboutBox = std::make_unique<TAboutBox>(this)).get();
    return *aboutBox;
}

void TForm1::setDialogProvider(std::unique_ptr<ui::Dialogs> provider)
{
    dialogs = std::move(provider);
}

void TForm1::buildMenus()
{
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    Open1 = FileMenu->addAction(QStringLiteral("&Open..."));
    OpenRecent1 = FileMenu->addMenu(QStringLiteral("Open &Recent"));
    Save1 = FileMenu->addAction(QStringLiteral("&Save"));
    SaveAs1 = FileMenu->addAction(QStringLiteral("Save &As..."));
    buildExportAction();
    FileMenu->addSeparator();
    Exit1 = FileMenu->addAction(QStringLiteral("E&xit"));
    buildEditMenu();
    About1 = menuBar()->addAction(QStringLiteral("&About"));
    Open1->setShortcut(QKeySequence::Open);
    Save1->setShortcut(QKeySequence::Save);
    SaveAs1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    Exit1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    About1->setShortcut(QKeySequence(Qt::Key_F1));
    Open1->setData(QStringLiteral("|Open input BMP. Must be 320x200 or 320x400 pixels 256 colors Bitmap."));
    Save1->setData(QStringLiteral("|Save this Rotavue."));
    SaveAs1->setData(QStringLiteral("|Save this Rotavue as other name."));
    Exit1->setData(QStringLiteral("|Exit this program"));
    About1->setData(QStringLiteral("|About this amazing program."));
    Save1->setEnabled(false);
    SaveAs1->setEnabled(false);
    OpenRecent1->menuAction()->setData(QStringLiteral("|Open one of the last files opened or saved."));
    buildImportAction();
    for (QAction* a :
         {Open1, OpenRecent1->menuAction(), Import1, Save1, SaveAs1, ExportAnimation1, Exit1, About1, Undo1, Redo1})
        connect(a, &QAction::hovered, this, [this, a] { StatusPanel2->setText(ui::longHint(a->data().toString())); });
}

void TForm1::buildToolPanel()
{
    ToolPanel = new QWidget(this);
    ToolPanel->setFixedHeight(62);
    auto* group = new QFrame(ToolPanel);
    group->setGeometry(2, 2, 118, 58);
    group->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto button = [group](int x, int y, const QIcon& icon, const QString& hint) {
        auto* b = new ui::SpeedButton(group);
        b->move(x, y);
        b->setIcon(icon);
        setHint(b, hint);
        return b;
    };
    OpenB = button(4, 5, ui::glyphs::open(),
                   QStringLiteral("Open BMP|Open input BMP. Must be 320x200 or 320x400 pixels 256 colors Bitmap."));
    SaveB = button(32, 5, ui::glyphs::save(), QStringLiteral("Save BMP|Save this Rotavue."));
    ZinB = button(60, 5, ui::glyphs::zoomIn(), QStringLiteral("Zoom in|Zoom picture in"));
    ZoutB = button(88, 5, ui::glyphs::zoomOut(), QStringLiteral("Zoom out|Zoom picture out"));
    PlayB =
        button(4, 32, ui::glyphs::play(),
               QStringLiteral("Start/Stop palette spinning|You can spin palette only in \"Coloring spin area\" mode."));
    RefreshB = button(32, 32, ui::glyphs::refresh(), QStringLiteral("Refresh|Refresh picture."));
    ViewSpinB = button(60, 32, ui::glyphs::viewSpin(), QStringLiteral("View spin area|Toggle spin area visibility."));
    ViewBMPB = button(88, 32, ui::glyphs::viewPicture(), QStringLiteral("View BMP|Toggle BMP picture visibility."));
    SaveB->setEnabled(false);
    ZinB->setEnabled(false);
    ZoutB->setEnabled(false);
    PlayB->setCheckable(true);
    PlayB->setEnabled(false);
    ViewSpinB->setCheckable(true);
    ViewSpinB->setChecked(true);
    ViewBMPB->setCheckable(true);
    ViewBMPB->setChecked(true);

    PageControl1 = new QTabWidget(ToolPanel);
    PageControl1->setGeometry(122, 0, 440, 62);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("&Setup spin area"));
    PageControl1->addTab(TabSheet2, QStringLiteral("&Coloring spin area"));

    SetupTools = new QButtonGroup(this);
    ColoringTools = new QButtonGroup(this);
    const char* setupHints[5] = {"Text|Place text.", "Flood|Fill an area within any border.",
                                 "Spray|Set spin area by spraying.", "Line|Draw a straight line.",
                                 "Free hand|Draw a free hand line."};
    for (int i = 0; i < 5; ++i) {
        SB[i] = new ui::SpeedButton(TabSheet1);
        SB[i]->move(8 + 25 * i, 4);
        SB[i]->setCheckable(true);
        SB[i]->setIcon(ui::glyphs::setupTool(i));
        setHint(SB[i], QString::fromUtf8(setupHints[i]));
        SetupTools->addButton(SB[i], i);
    }
    SB[4]->setChecked(true);
    const char* coloringHints[6] = {
        "Line gradate|Gradate color on straight path from \"Begin color\" to \"End color\".",
        "Free hand gradient|Grade color on free hand line path from \"Begin color\" to \"End color\".",
        "Circular gradate|Gradate color for circular shape from \"Begin color\" outward to \"End color\".",
        "Gradate inward|Gradate color for circular shape from \"Begin color\" inward to \"End color\".",
        "Brush|Paint \"Begin color\" or \"End color\" on spin area.",
        "Color picker|Left click to get color to \"Begin color\" ro right click to get color to \"End color\"."};
    const int coloringX[6] = {8, 241, 33, 266, 58, 83};
    for (int i = 0; i < 6; ++i) {
        CB[i] = new ui::SpeedButton(TabSheet2);
        CB[i]->move(coloringX[i], 4);
        CB[i]->setCheckable(true);
        CB[i]->setIcon(ui::glyphs::coloringTool(i));
        setHint(CB[i], QString::fromUtf8(coloringHints[i]));
        ColoringTools->addButton(CB[i], i);
    }
    CB[0]->setChecked(true);
    CB[1]->setVisible(false);
    CB[1]->setEnabled(false);
    CB[3]->setVisible(false);
    CB[3]->setEnabled(false);

    Label1 = new QLabel(QStringLiteral("Spin &area color"), TabSheet1);
    Label1->move(149, 8);
    Label1->adjustSize();
    auto* combo = new ui::OwnerDrawComboBox(TabSheet1);
    combo->setOwnerDraw(&TForm1::SpinAreaComboMeasureItem,
                        [this](QPainter& p, int i, const QRect& r, ui::ItemState st) {
                            SpinAreaComboDrawItem(p, i, r, st.selected, st.focused);
                        });
    SpinAreaCombo = combo;
    // Right of the whole label, however wide the font makes it.
    SpinAreaCombo->setGeometry(std::max(226, Label1->geometry().right() + 5), 5, 41, 20);
    SpinAreaCombo->addItems({QStringLiteral("R"), QStringLiteral("Y"), QStringLiteral("G"), QStringLiteral("C"),
                             QStringLiteral("B"), QStringLiteral("M")});
    SpinAreaCombo->setCurrentIndex(2);
    Label1->setBuddy(SpinAreaCombo);
    setHint(SpinAreaCombo, QStringLiteral("Spin area color|Color to be viewed as spin area."));
}

void TForm1::buildBottomPanel()
{
    BottomPanel = new QWidget(this);
    BottomPanel->setFixedHeight(63);
    FGPanel = new ui::ColorPanel(BottomPanel);
    FGPanel->setGeometry(8, 4, 33, 25);
    BGPanel = new ui::ColorPanel(BottomPanel);
    BGPanel->setGeometry(8, 32, 33, 25);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    BIdxLabel = new QLabel(QStringLiteral("B"), FGPanel);
    EIdxLabel = new QLabel(QStringLiteral("E"), BGPanel);
    for (QLabel* l : {BIdxLabel, EIdxLabel}) {
        l->setGeometry(4, 4, 24, 16);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(bold);
        l->hide();
    }
    PaletteImage = new ui::ImageControl(BottomPanel);
    PaletteImage->setGeometry(55, 11, 256, 25);
    BLabel = new QLabel(QStringLiteral("B"), BottomPanel);
    BLabel->move(56, 40);
    ELabel = new QLabel(QStringLiteral("E"), BottomPanel);
    ELabel->move(72, 40);
    // Sized where they are first shown: measuring them here would load the bold font at start-up.
    for (QLabel* l : {BLabel, ELabel}) {
        l->setFont(bold);
        l->hide();
    }
    SizeList = new QListWidget(BottomPanel);
    SizeList->setItemDelegate(new ui::OwnerDrawDelegate(
        &TForm1::SizeListMeasureItem,
        [this](QPainter& p, int i, const QRect& r, ui::ItemState st) {
            SizeListDrawItem(p, i, r, st.selected, st.focused);
        },
        SizeList));
    SizeList->setUniformItemSizes(true);
    SizeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SizeList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SizeList->addItems(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Whole items only: the five items and the frame, no part of an item more.
    SizeList->setGeometry(326, 2, 41, 5 * SizeListMeasureItem(0) + 2 * SizeList->frameWidth());
    SizeList->setCurrentRow(0);
    setHint(SizeList, QStringLiteral("Tool size|Select size of tool."));
    BMPPalette = new ui::ImageControl(BottomPanel);
    BMPPalette->setGeometry(380, 11, 160, 40);
    setHint(BMPPalette, QStringLiteral("|This is palette of your current BMP. Nothing to do with me."));
}

void TForm1::buildPictureArea()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // The content fills the visible area and centres the picture in it; it grows with the zoom.
    ScrollBox1->setWidgetResizable(true);
    ScrollContent = new ui::PictureArea;
    ScrollContent->emptyText()->setText(
        QStringLiteral("Open a picture (Ctrl+O), import any picture (Ctrl+I) or drop one here."));
    ShowImage = new ui::ImageControl(ScrollContent);
    ShowImage->setImage(&view.image());
    ShowImage->hide();
    ProgressBar1 = new QProgressBar(ScrollContent);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->resize(320, 16);
    ProgressBar1->hide();
    ScrollContent->setParts(ShowImage, ProgressBar1);
    ScrollBox1->setWidget(ScrollContent);
    setPictureSize(320, 200);
}

void TForm1::setPictureSize(int width, int height)
{
    ScrollContent->setPictureSize(QSize(width, height));
}

void TForm1::buildStatusBar()
{
    StatusPanel0 = new QLabel;
    StatusPanel0->setFixedWidth(50);
    StatusPanel0->setAlignment(Qt::AlignCenter);
    StatusPanel1 = new QLabel;
    StatusPanel1->setAlignment(Qt::AlignCenter);
    StatusPanel2 = new QLabel;
    for (QLabel* l : {StatusPanel0, StatusPanel1, StatusPanel2})
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // 80 pixels, or wider where the font needs more for the position of the picture's last pixel.
    ui::keepWideEnoughFor(StatusPanel1, QStringLiteral("X=319 Y=199"), 80);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusPanel2, 1);
    statusBar()->setSizeGripEnabled(true);
}

void TForm1::wireHandlers()
{
    connect(Open1, &QAction::triggered, this, &TForm1::Open1Click);
    connect(OpenB, &QToolButton::clicked, this, &TForm1::OpenBClick);
    connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(SaveB, &QToolButton::clicked, this, &TForm1::SaveBClick);
    connect(SaveAs1, &QAction::triggered, this, &TForm1::SaveAs1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(ZinB, &QToolButton::clicked, this, &TForm1::ZinBClick);
    connect(ZoutB, &QToolButton::clicked, this, &TForm1::ZoutBClick);
    connect(RefreshB, &QToolButton::clicked, this, &TForm1::RefreshBClick);
    connect(ViewSpinB, &QToolButton::clicked, this, &TForm1::ViewSpinBClick);
    connect(ViewBMPB, &QToolButton::clicked, this, &TForm1::ViewBMPBClick);
    connect(PlayB, &QToolButton::clicked, this, &TForm1::PlayBClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(SetupTools, &QButtonGroup::idClicked, this, [this](int id) { ToolButtonClick(0, id); });
    connect(ColoringTools, &QButtonGroup::idClicked, this, [this](int id) { ToolButtonClick(1, id); });
    connect(SizeList, &QListWidget::currentRowChanged, this, [this] { SizeListClick(); });
    connect(SpinAreaCombo, &QComboBox::currentIndexChanged, this, [this] { SpinAreaComboChange(); });
    connect(ShowImage, &ui::ImageControl::mousePressed, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        ShowImageMouseDown(e->button(), e->modifiers() & Qt::ShiftModifier, p.x(), p.y());
    });
    connect(ShowImage, &ui::ImageControl::mouseMoved, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        ShowImageMouseMove(e->modifiers() & Qt::ShiftModifier, p.x(), p.y(),
                           e->buttons() & (Qt::LeftButton | Qt::RightButton));
    });
    connect(ShowImage, &ui::ImageControl::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        ShowImageMouseUp(e->button(), e->modifiers() & Qt::ShiftModifier, p.x(), p.y());
    });
    connect(PaletteImage, &ui::ImageControl::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        PaletteImageMouseUp(e->button(), p.x(), p.y());
    });
    // Only the left button's double click opens Palette Edit; the others' clicks set Begin and End.
    connect(PaletteImage, &ui::ImageControl::doubleClicked, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton) PaletteImageDblClick();
    });
}

void TForm1::FormCreate(const QString& firstArgument)
{
    doc.PageMode = 0;
    doc.ToolIndex = 4;
    setShowImageHint(QString());
    SpinAreaCombo->setCurrentIndex(2);
    doc.SpinAreaColor = 0x00FF00;
    SizeList->setCurrentRow(0);
    doc.ToolSize = 1;
    doc.BeginIndex = 0;
    doc.EndIndex = 15;
    doc.HasSpinInfo = false;
    if (!firstArgument.isEmpty() && QFileInfo(firstArgument).isFile()) LoadPicture(firstArgument);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Exit, its shortcut, the close box and the desktop's request all end here. A stroke held
    // meanwhile ends first, so that the question knows of it.
    endStroke();
    if (!mayClose()) {
        event->ignore();
        return;
    }
    storeWindowGeometry(saveGeometry());
    // Nothing is left unsaved, or the user said to drop it.
    journal.discard();
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    if (doc.Spinning) StopSpinning();
    if (doc.TextPending) {
        CancelText();
        if (form3) form3->close();
    }
    session.close();
}

void TForm1::changeEvent(QEvent* event)
{
    // The window lost the pointer and the keyboard to another window: a stroke ends there.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) endStroke();
    QMainWindow::changeEvent(event);
}

void TForm1::About1Click()
{
    endStroke();
    aboutDialog().exec();
}

void TForm1::LoadPicture(const QString& path)
{
    const QString oldCaption = windowTitle();
    const bool textWasPending = doc.TextPending;
    endStroke();
    SessionUpdate shown;
    try {
        shown = session.load(path, *this);
    } catch (const FileFailure& e) {
        reportReadFailure(e, oldCaption);
        return;
    }
    noteRecentFile(path);
    showNewPicture(textWasPending, shown);
}

void TForm1::reportReadFailure(const FileFailure& failure, const QString& oldCaption)
{
    setWindowTitle(oldCaption);
    ProgressBar1->hide();
    if (dynamic_cast<const PlatformError*>(&failure))
        dialogs->platformError(this, failure.text());
    else
        dialogs->error(this, failure.text());
}

void TForm1::showNewPicture(bool textWasPending, const SessionUpdate& shown)
{
    // A pending text ends with the picture it was meant for.
    if (textWasPending) {
        CancelText();
        if (form3) form3->close();
    }
    ShowImage->setCursor(Qt::CrossCursor);
    zoom = 100;
    setPictureSize(320, 200);
    ShowImage->show();
    SaveB->setEnabled(true);
    Save1->setEnabled(true);
    SaveAs1->setEnabled(true);
    ExportAnimation1->setEnabled(true);
    StatusPanel0->setText(QStringLiteral("100 %"));
    ZinB->setEnabled(true);
    showSessionUpdate(shown);
}

ViewOptions TForm1::viewOptions() const
{
    return ViewOptions{ViewBMPB->isChecked(), ViewSpinB->isChecked(), PageControl1->currentIndex() == 0};
}

void TForm1::RedrawView(int x, int y, int width, int height)
{
    if (!doc.loaded()) return;
    rv::RedrawView(doc, view, viewOptions(), x, y, width, height);
    // Only the screen area of the recomposed rectangle, and the text frame, which is drawn whole.
    if (doc.TextPending)
        ShowImage->update();
    else
        ShowImage->updateImageRect(QRect(x, y, width, height));
}

// ---- Feedback ----

void TForm1::setCaption(const QString& text)
{
    setWindowTitle(text);
}

void TForm1::showProgress(bool visible)
{
    ProgressBar1->setVisible(visible);
    if (visible) ProgressBar1->repaint();
}

void TForm1::setProgress(int percent)
{
    ProgressBar1->setValue(percent);
    if (ProgressBar1->isVisible()) ProgressBar1->repaint();
}

// ---- Hints ----

void TForm1::setShowImageHint(const QString& hint)
{
    setHint(ShowImage, hint);
}

QString TForm1::showImageHint() const
{
    return ui::hintOf(ShowImage);
}

bool TForm1::event(QEvent* event)
{
    // Qt's status tips would replace the three panels; the hint handling writes panel 2 itself.
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the pointer over every window of the program, and hints that change under it.
    if (!watched->isWidgetType()) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        if (const auto* enter = dynamic_cast<QEnterEvent*>(event)) hintPointer = enter->globalPosition().toPoint();
        DoShowHint();
        break;
    case QEvent::MouseMove:
        hintPointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        DoShowHint();
        break;
    case QEvent::Leave:
        hintPointer = QCursor::pos();
        DoShowHint();
        break;
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == ui::kHintProperty &&
            static_cast<QWidget*>(watched)->underMouse())
            DoShowHint();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::DoShowHint()
{
    StatusPanel2->setText(ui::longHint(ui::hintAt(hintPointer)));
}
