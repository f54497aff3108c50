// The text viewer page of kalendo's window: a help text with its heading list.
#include "kalendo/text_viewer_page.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>

#include "kalendo/help_text_check.h"
#include "kalendo/main_window.h"
#include "kalendo/message_set.h"
#include "platform/qt_text.h"
#include "vorplan/common/atomic_file.h"
#include "vorplan/common/errors.h"
#include "vorplan/common/rtf/rtf_reader.h"
#include "vorplan/common/rtf/styled_doc.h"
#include "vorplan/common/rtf/ui/styled_text.h"
#include "vorplan/common/user_file.h"

namespace kalendo {

namespace {

using platform::FromQString;
using platform::ToQString;

// The print job's title.
const char kPrintJobTitle[] = "Vorlane";
// A help text larger than this is no help text; the reader stops at 16 MiB anyway.
constexpr std::uintmax_t kMaxTextFileBytes = 64u * 1024u * 1024u;
// Background colour of the heading list, set in `CreateViewerPage`.
const QColor kSilver(192, 192, 192);

// `Box` maps straight onto `QRect`'s left, top, width and height.
QRect ToRect(const Box& box)
{
    return {box.left, box.top, box.width, box.height};
}

// Small pictures of the button panel, drawn rather than shipped.
QIcon TopIcon()
{
    // 20 x 20 transparent pixmap: a bar with an upward triangle and stem under it.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    p.drawRect(3, 2, 14, 3);
    p.drawPolygon(QPolygonF({QPointF(10, 6), QPointF(17, 13), QPointF(3, 13)}));
    p.drawRect(8, 12, 4, 6);
    return QIcon(pixmap);
}

QIcon FindIcon()
{
    // A lens with a handle, drawn with round caps.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    return QIcon(pixmap);
}

QIcon PrintIcon()
{
    // A printer body with paper above and below it.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(5, 1, 10, 7);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(1, 7, 18, 8);
    p.setBrush(Qt::white);
    p.drawRect(5, 12, 10, 7);
    p.drawLine(7, 15, 13, 15);
    return QIcon(pixmap);
}

}  // namespace

// ViewerTextEdit

ViewerTextEdit::ViewerTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptRichText(true);
    // The selection stays visible while the heading list or the find dialog has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

void ViewerTextEdit::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the caret already sits at the clicked character when the
    // signal goes out. Only left clicks emit.
    QTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit ClickedAfterCaretMoved();
}

// QtViewerText

int QtViewerText::Length() const
{
    // `characterCount` includes the final paragraph separator; minus one gives the text length, 0
    // for an empty document.
    return m_edit.document()->characterCount() - 1;
}

std::optional<ViewerText::Match> QtViewerText::Find(std::string_view needle, int from, bool caseSensitive) const
{
    // A negative start is clamped to 0. An empty flag set searches without regard to case. The
    // match is returned as start and length of the found selection.
    const QTextCursor found = m_edit.document()->find(
        ToQString(needle), std::max(0, from),
        caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    if (found.isNull())
        return std::nullopt;
    return Match{found.selectionStart(), found.selectionEnd() - found.selectionStart()};
}

int QtViewerText::SelectionStart() const
{
    return m_edit.textCursor().selectionStart();
}

int QtViewerText::SelectionLength() const
{
    const QTextCursor cursor = m_edit.textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void QtViewerText::Select(int start, int length)
{
    // Both ends are clamped to [0, Length()]. Start 10 with length 50 in a 30-character text
    // selects 10..30; a negative length puts the caret before the anchor.
    QTextCursor cursor(m_edit.document());
    cursor.setPosition(std::clamp(start, 0, Length()));
    cursor.setPosition(std::clamp(start + length, 0, Length()), QTextCursor::KeepAnchor);
    m_edit.setTextCursor(cursor);
}

void QtViewerText::SetCaret(int position)
{
    Select(position, 0);
}

int QtViewerText::VisualLine(int position) const
{
    QTextDocument* document = m_edit.document();
    // Forces layout of every block, so each block's `lineCount` below is real.
    document->documentLayout()->documentSize();  // lays the whole text out
    const QTextBlock block = document->findBlock(position);
    int line = 0;
    // Adds the visual lines of every block before the target, counting at least one per block even
    // when empty or not laid out. Then it adds the line within the target block. Blocks of 3 and 1
    // lines with the position on the second line of the third block give 3 + 1 + 1 = 5, counted
    // from 0.
    for (QTextBlock b = document->begin(); b.isValid() && b != block; b = b.next())
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    if (block.isValid() && block.layout()) {
        const QTextLine within = block.layout()->lineForTextPosition(position - block.position());
        if (within.isValid())
            line += within.lineNumber();
    }
    return line;
}

int QtViewerText::ParagraphOf(int position) const
{
    // A position outside the text finds an invalid block numbered -1; that is clamped to paragraph
    // 0.
    return std::max(0, m_edit.document()->findBlock(position).blockNumber());
}

int QtViewerText::ParagraphStart(int paragraph) const
{
    const QTextBlock block = m_edit.document()->findBlockByNumber(paragraph);
    // A paragraph number past the last block maps to the end of the text.
    return block.isValid() ? block.position() : Length();
}

std::string QtViewerText::ParagraphText(int paragraph) const
{
    QString text = m_edit.document()->findBlockByNumber(paragraph).text();
    // Soft line breaks inside a block become '\n' for the caller.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return FromQString(text);
}

bool QtViewerText::ExactlyUnderlinedAt(int position) const
{
    // Positions outside the text are never underlined.
    if (position < 0 || position >= Length())
        return false;
    QTextCursor cursor(m_edit.document());
    cursor.setPosition(position + 1);  // a cursor's format is the character's before it
    return IsExactlyUnderlined(vor::RunStyleOf(cursor.charFormat()));
}

void QtViewerText::Focus()
{
    m_edit.setFocus();
}

// HeadingDelegate

void HeadingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data().toString();
    // Top-level headings are drawn bold and 4 px lower; sub-headings are plain and flush with the
    // row top.
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    QFont font = option.font;
    const bool sub = IsSubHeading(FromQString(text));
    font.setBold(!sub);
    painter->setFont(font);
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const QRect textRect = option.rect.adjusted(2, sub ? 0 : 4, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

QSize HeadingDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool sub = IsSubHeading(FromQString(index.data().toString()));
    // Rows are at least `kItemHeight` high; top-level headings get 5 px more, room for the 4 px
    // offset in `paint`.
    const int height = std::max(kItemHeight, option.fontMetrics.height());
    return {option.rect.width(), sub ? height : height + 5};
}

// FindDialog

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    // Button captions come later from `SetTexts`. The find button is the default, so Enter
    // searches. A search leaves the dialog open, and each click emits `Find` again.
    auto* layout = new QHBoxLayout(this);
    Edit = new QLineEdit(this);
    Edit->setMinimumWidth(220);
    FindButton = new QPushButton(this);
    FindButton->setDefault(true);
    CancelButton = new QPushButton(this);
    layout->addWidget(Edit, 1);
    layout->addWidget(FindButton);
    layout->addWidget(CancelButton);
    connect(FindButton, &QPushButton::clicked, this, [this] { emit Find(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FindDialog::SetTexts(const MessageSet& texts)
{
    // A language digit outside the known ones leaves the set empty: English then.
    const MessageSet english = EnglishMessageSet();
    // Each text falls back on its own, so a partly filled set keeps its own texts.
    const auto text = [](const std::string& own, const std::string& fallback) {
        return ToQString(own.empty() ? fallback : own);
    };
    setWindowTitle(text(texts.findTitle, english.findTitle));
    FindButton->setText(text(texts.findNext, english.findNext));
    CancelButton->setText(text(texts.cancel, english.cancel));
}

QString FindDialog::FindText() const
{
    return Edit->text();
}

void FindDialog::SetFindText(const QString& text)
{
    Edit->setText(text);
}

// The page in kalendo's window.

void TForm1::CreateViewerPage()
{
    // Widgets are children of the viewer tab. Their geometry, except the buttons' fixed spots
    // inside the panel, is set later by `LayoutViewerPage`.
    ListBox1 = new QListWidget(TabSheet2);
    ListBox1->setItemDelegate(new HeadingDelegate(ListBox1));
    ListBox1->setUniformItemSizes(false);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette listColours = ListBox1->palette();
    listColours.setColor(QPalette::Base, kSilver);
    ListBox1->setPalette(listColours);

    RichEdit1 = new ViewerTextEdit(TabSheet2);
    // Wraps `RichEdit1` by reference, so it must be made after the editor. Heading jumps, link
    // clicks, find and the top button all go through it.
    m_viewerText = std::make_unique<QtViewerText>(*RichEdit1);

    Panel3 = new QFrame(TabSheet2);
    Panel3->setFrameStyle(QFrame::NoFrame);  // no bevel
    Panel3->resize(kViewerButtonPanel.width, kViewerButtonPanel.height);
    BitBtn1 = new QPushButton(TopIcon(), QString(), Panel3);
    BitBtn2 = new QPushButton(FindIcon(), QString(), Panel3);
    BitBtn3 = new QPushButton(PrintIcon(), QString(), Panel3);
    Button6 = new QPushButton(QStringLiteral("Salva"), Panel3);
    BitBtn1->setGeometry(2, 2, 34, 32);
    BitBtn2->setGeometry(38, 2, 34, 32);
    BitBtn3->setGeometry(74, 2, 34, 32);
    Button6->setGeometry(112, 2, 46, 32);
    // The save button stays hidden until the F5 shortcut in `keyPressEvent` shows it.
    Button6->hide();
    Button2 = new QPushButton(QStringLiteral("Ok"), TabSheet2);
    Button2->resize(kViewerOkButton.width, kViewerOkButton.height);
    // The dialog belongs to the window, not the tab.
    FindDialog1 = new FindDialog(this);

    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ListBox1Click(item); });
    connect(RichEdit1, &ViewerTextEdit::ClickedAfterCaretMoved, this, [this] { RichEdit1MouseDown(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(FindDialog1, &FindDialog::Find, this, [this] { FindDialog1Find(); });
}

void TForm1::PlaceViewerWindow()
{
    const QSize screenSize = ScreenSize();
    // The frame size is used, so the placement counts the title bar and borders; only the position
    // changes.
    const QSize outer = frameGeometry().size();
    const Box box = kalendo::PlaceViewerWindow({screenSize.width(), screenSize.height()},
                                               {outer.width(), outer.height()});
    move(box.left, box.top);
}

void TForm1::LayoutViewerPage()
{
    // Sizes are the window's with its frame, as the user sees it.
    const QSize screenSize = ScreenSize();
    const QRect outer = frameGeometry();
    // The frame is the outer size minus the client size. The returned window box is outer, so
    // `resize` takes the frame off again. Outer 800 x 600 with client 790 x 570 gives a frame of
    // 10 x 30; a box of 900 x 700 resizes to 890 x 670.
    const QSize frame = outer.size() - size();
    const ViewerGeometry g = kalendo::LayoutViewerPage(
        {screenSize.width(), screenSize.height()}, {outer.x(), outer.y(), outer.width(), outer.height()},
        {frame.width(), frame.height()}, PageControl1->currentWidget() == TabSheet2);
    // The window is moved and resized only when the box differs from the current one.
    if (ToRect(g.window) != outer) {
        move(g.window.left, g.window.top);
        resize(g.window.width - frame.width(), g.window.height - frame.height());
    }
    ListBox1->setGeometry(ToRect(g.list));
    RichEdit1->setGeometry(ToRect(g.text));
    Button2->setGeometry(ToRect(g.okButton));
    Panel3->setGeometry(ToRect(g.buttonPanel));
}

void TForm1::LoadViewerText()
{
    // The page first, so the layout is that of the viewer.
    PageControl1->setCurrentWidget(TabSheet2);
    LayoutViewerPage();
    // Both are cleared first, so a failed load never leaves the previous text or headings.
    RichEdit1->clear();
    ListBox1->clear();
    const std::filesystem::path path(m_command.fileName);
    bool loaded = false;
    // An empty name, a path that is not a regular file, or one over 64 MiB counts as not found. An
    // `IoError` while reading is caught and treated the same way.
    if (!m_command.fileName.empty() && vor::IsRegularFileWithin(path, kMaxTextFileBytes)) {
        try {
            vor::FillTextDocument(*RichEdit1->document(), vor::ReadRtf(vor::ReadFileBytes(path)));
            loaded = true;
        } catch (const vor::IoError&) {
            loaded = false;  // unreadable: shown as missing
        }
    }
    if (loaded) {
        std::vector<std::string> paragraphs;
        // Every paragraph, in document order, goes to `BuildHeadingList`.
        for (QTextBlock block = RichEdit1->document()->begin(); block.isValid(); block = block.next())
            paragraphs.push_back(FromQString(block.text()));
        for (const std::string& heading : BuildHeadingList(paragraphs))
            ListBox1->addItem(ToQString(heading));
    } else {
        // The not-found line replaces the text, and the heading list stays empty.
        RichEdit1->setPlainText(ToQString(NotFoundLine(m_texts.file, m_command.fileName, m_texts.notFound)));
    }
    RichEdit1->moveCursor(QTextCursor::Start);
    // The dialog captions are refreshed on every load from the current texts.
    FindDialog1->SetTexts(m_texts);
}

void TForm1::ListBox1Click(QListWidgetItem* item)
{
    if (!item)
        return;
    JumpToHeading(*m_viewerText, FromQString(item->text()));
    // The list keeps no selection or current item after the jump.
    ListBox1->clearSelection();
    ListBox1->setCurrentItem(nullptr, QItemSelectionModel::Clear);
}

void TForm1::RichEdit1MouseDown()
{
    FollowUnderlinedLink(*m_viewerText);
}

void TForm1::BitBtn1Click()
{
    // Focus comes first, so the caret at the start is shown.
    RichEdit1->setFocus();
    m_viewerText->SetCaret(0);
}

void TForm1::BitBtn2Click()
{
    // The dialog is not modal. Raising and activating it brings a dialog that is already open to
    // the front, with the focus on its edit box.
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
    FindDialog1->Edit->setFocus();
}

void TForm1::FindDialog1Find()
{
    // A failed search shows the set's not-found text.
    if (!FindNext(*m_viewerText, FromQString(FindDialog1->FindText())))
        ShowMessage(m_texts.notFound);
}

void TForm1::BitBtn3Click()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QLatin1String(kPrintJobTitle));
    // With an output path set, the print goes straight to a PDF at that path with no dialog.
    if (!m_printOutput.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printOutput);
    } else {
        // With no printer installed, PDF output is preset so the dialog can still write a file.
        // Cancelling the dialog prints nothing.
        if (QPrinterInfo::availablePrinters().isEmpty())
            printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    RichEdit1->document()->print(&printer);
}

void TForm1::Button6Click()
{
    const std::filesystem::path path(m_command.fileName);
    try {
        // Converts the shown document back to RTF and writes it through `m_fileOps`. An `IoError`
        // is shown with the file name and a reason: the system error text when the code is
        // positive, else the exception message.
        vor::WriteFileAtomically(path, vor::StyledDocToRtf(vor::ReadTextDocument(*RichEdit1->document())),
                                 *m_fileOps);
    } catch (const vor::IoError& error) {
        std::string reason = error.code() > 0 ? std::strerror(error.code()) : error.what();
        ShowMessage(m_texts.file + " [" + m_command.fileName + "]\n" + reason);
    }
}

void TForm1::Button2Click()
{
    CloseProgram();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const bool viewer = PageControl1->currentWidget() == TabSheet2;
    // The keypad modifier is masked off, so keypad keys compare like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Desktops take Alt+F5 for themselves; Ctrl+Shift+F5 does the same.
    if (viewer && event->key() == Qt::Key_F5 &&
        (modifiers == Qt::AltModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        Button6->show();
        return;
    }
    if (viewer && event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        BitBtn3->click();  // the page's cancel button: the print dialog, never a print unasked
        return;
    }
    // All other keys go to the base handler.
    QWidget::keyPressEvent(event);
}

}  // namespace kalendo
