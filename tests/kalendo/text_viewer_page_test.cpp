/*
 * Drives the kalendo text viewer page through a real TForm1 window under Qt. Each test puts the
 * help command on a fake clipboard, starts the form on it and waits for the text viewer page, then
 * works the heading list, the text box and the save, find and print buttons. Help files are copied
 * or written below the fixture's base() folder, and messages shown to the user are read back
 * through messages(). Printing goes to a PDF file whose text pdftotext extracts. The last test
 * opens every shipped RTF help text in turn, destroying the form between them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kalendo/main_window.h"
#include "kalendo/message_set.h"
#include "kalendo/text_viewer_page.h"
#include "kalendo/text_viewer_rules.h"
#include "kalendo/viewer_command.h"
#include "platform/fake_clipboard.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/ui_fixture.h"
#include "vorplan/common/atomic_file.h"
#include "vorplan/common/rtf/rtf_reader.h"
#include "vorplan/common/rtf/styled_doc.h"

namespace kalendo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The text of a printed file as pdftotext lays it out; empty when it failed.
std::string PdfText(const fs::path& pdf)
{
    // The "-" argument sends the extracted text to standard output, which is what RunTool hands
    // back.
    return vortest::RunTool(QStringLiteral("pdftotext"),
                            {QString::fromStdString(pdf.string()), QStringLiteral("-")});
}

// A help text long enough to scroll: contents, then three sections of forty lines.
std::string LongHelpText()
{
    vor::StyledDoc doc;
    vor::StyledRun plain;
    vor::StyledRun link = plain;
    link.underline = true;
    vor::StyledRun bold = plain;
    bold.bold = true;
    // Each call appends one paragraph built from (text, style) pairs. The style is taken by value,
    // so setting its text leaves plain, link and bold unchanged.
    const auto add = [&doc](std::initializer_list<std::pair<std::string, vor::StyledRun>> runs) {
        vor::StyledParagraph paragraph;
        for (auto [text, style] : runs) {
            style.text = text;
            paragraph.Append(style);
        }
        doc.paragraphs.push_back(paragraph);
    };
    const char* headings[] = {"1 - Starting", "2 - Orders", "2.1 - Pieces", "3 - Calculation"};
    add({{"Contents", bold}});
    for (const char* heading : headings)
        add({{std::string(heading).find('.') != std::string::npos ? "\t\t" : "\t", plain}, {heading, link}});
    for (const char* heading : headings) {
        add({{heading, bold}});
        // Forty lines per section make the document taller than the text box, so heading clicks
        // have room to scroll.
        for (int i = 1; i <= 40; ++i)
            add({{"Line " + std::to_string(i) + " of a section about the shop.", plain}});
    }
    return vor::StyledDocToRtf(doc);
}

// Write calls fail as on a full disk.
class FullDisk final : public vor::FileOps {
public:
    // Reports the failure through errno, as write(2) does, so the save's message can carry the
    // system text for ENOSPC.
    ssize_t Write(int, const char*, std::size_t) override
    {
        errno = ENOSPC;
        return -1;
    }
};

class TextViewerPageTest : public vortest::UiTest {
protected:
    // vorplan's help command on the clipboard, kalendo started on it.
    void Open(const std::string& file, char language = '2', QSize screen = {1280, 1024})
    {
        // The command carries the language as a number, so '2' becomes 2.
        clipboard.TakeOverByOtherProgram(BuildTextCommand(language - '0', file));
        // The quit callback only counts its calls, so a test can see whether the program would
        // have ended.
        form = std::make_unique<TForm1>(clipboard, [this] { ++quits; }, 200ms);
        form->SetScreenSize(screen);
        form->show();
        // Waits until the form has taken the command from the clipboard and switched to the text
        // viewer page.
        ASSERT_TRUE(vortest::WaitUntil([this] { return form->Page() == TForm1::CurrentPage::TextViewer; }));
        vortest::ProcessEvents();
    }

    void WriteText(const std::string& name, const std::string& rtf)
    {
        // The folder below base() may not exist yet, so it is created before the file is written.
        fs::create_directories((base() / name).parent_path());
        vor::WriteFileAtomically(base() / name, rtf);
    }

    std::string Text() const { return form->RichEdit1->toPlainText().toStdString(); }
    int Caret() const { return form->RichEdit1->textCursor().selectionStart(); }
    int BlockOfCaret() const { return form->RichEdit1->textCursor().blockNumber(); }

    // Returns the number of the first block whose whole text equals text, or -1 if none does. A
    // contents entry such as "\t2 - Orders" therefore never matches its heading.
    int BlockOf(const QString& text) const
    {
        for (QTextBlock b = form->RichEdit1->document()->begin(); b.isValid(); b = b.next())
            if (b.text() == text)
                return b.blockNumber();
        return -1;
    }

    platform::FakeClipboard clipboard;
    std::unique_ptr<TForm1> form;
    int quits = 0;
};

TEST_F(TextViewerPageTest, ShowsTheTextWithItsHeadingListAndPlacesTheWindow)
{
    fs::copy_file(VOR_FIXTURES_DIR "/help_texts/help_en.rtf", base() / "HLP" / "help_en.rtf",
                  fs::copy_options::overwrite_existing);
    Open("HLP/help_en.rtf");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    // The fixture text has five headings. Item 2 ("2.1 ...") is a sub-heading, which the row
    // height below tells apart.
    ASSERT_EQ(form->ListBox1->count(), 5);
    EXPECT_EQ(form->ListBox1->item(0)->text(), QStringLiteral("1 - Starting the program"));
    EXPECT_EQ(form->ListBox1->item(2)->text(), QStringLiteral("2.1 - Pieces and sheets"));
    // A heading is 5 pixels taller than a sub-heading.
    EXPECT_EQ(form->ListBox1->visualItemRect(form->ListBox1->item(0)).height(),
              form->ListBox1->visualItemRect(form->ListBox1->item(2)).height() + 5);
    EXPECT_NE(Text().find("The calculation places the pieces"), std::string::npos);

    // As wide as the screen, at its left edge; the controls where the page puts them.
    // Sizes with the frame, as the user sees the window.
    const QRect outer = form->frameGeometry();
    const QSize page = form->PageControl1->size();
    EXPECT_EQ(outer.left(), 0);
    EXPECT_EQ(outer.width(), 1280);
    EXPECT_EQ(form->height(), 430);  // the design size
    EXPECT_EQ(form->ListBox1->geometry(), QRect(0, 0, kHeadingListWidth, page.height() - 12));
    // The text box starts 3 pixels to the right of the heading list and leaves 44 pixels at the
    // bottom, where the Ok button and the panel sit.
    EXPECT_EQ(form->RichEdit1->geometry(), QRect(kHeadingListWidth + 3, 0, page.width() - kHeadingListWidth - 12,
                                                 page.height() - 44));
    EXPECT_EQ(form->Button2->geometry(), QRect(page.width() - 87, page.height() - 40, 75, 30));
    EXPECT_EQ(form->Panel3->geometry().topLeft(), QPoint(kHeadingListWidth + 3, page.height() - 36 - 7));
    // The save button stays hidden until its key combination is pressed.
    EXPECT_FALSE(form->Button6->isVisible());

    // Saves a screenshot for inspection. No check reads it.
    form->grab().save(QStringLiteral(VOR_TEST_OUTPUT_DIR "/kalendo_text_viewer.png"));

    // Ok closes the program without a reply.
    form->Button2->click();
    // Ok ends the program once and leaves the clipboard holding the command it started with.
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(clipboard.Text(), BuildTextCommand(2, "HLP/help_en.rtf"));
}

TEST_F(TextViewerPageTest, SmallScreenCapsTheHeight)
{
    // The file does not exist. That is still enough to open the page and check the window size on
    // an 800 x 600 screen.
    Open("HLP/none.rtf", '2', {800, 600});
    EXPECT_LE(form->frameGeometry().height(), 480);
    EXPECT_EQ(form->frameGeometry().width(), 800);
}

TEST_F(TextViewerPageTest, HeadingAndLinkClicksScroll)
{
    WriteText("HLP/long.rtf", LongHelpText());
    Open("HLP/long.rtf");
    // The list holds only the four section headings. The bold "Contents" line is not one of them.
    ASSERT_EQ(form->ListBox1->count(), 4);
    QScrollBar* scroll = form->RichEdit1->verticalScrollBar();
    // The generated text must be taller than the box, or the scroll checks below would prove
    // nothing.
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), 0);

    const int heading = BlockOf(QStringLiteral("3 - Calculation"));
    QListWidgetItem* item = form->ListBox1->item(3);
    QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {},
                      form->ListBox1->visualItemRect(item).center());
    vortest::ProcessEvents();
    EXPECT_GT(scroll->value(), 0);
    // The caret is put five blocks below the clicked heading, not on it, and the list's selection
    // is cleared.
    EXPECT_EQ(BlockOfCaret(), heading + 5);
    EXPECT_TRUE(form->ListBox1->selectedItems().isEmpty());

    // Back to the top, then a click on the contents link "2 - Orders".
    form->BitBtn1->click();
    EXPECT_EQ(Caret(), 0);
    form->RichEdit1->ensureCursorVisible();
    vortest::ProcessEvents();
    // The first match is the contents entry, whose link run follows a tab. Moving three characters
    // in puts the click inside the underlined text.
    QTextCursor entry = form->RichEdit1->document()->find(QStringLiteral("2 - Orders"));
    entry.setPosition(entry.selectionStart() + 3);
    const QPoint click = form->RichEdit1->cursorRect(entry).center();
    QTest::mouseClick(form->RichEdit1->viewport(), Qt::LeftButton, {}, click);
    vortest::ProcessEvents();
    // A link click lands four blocks below the section heading it names. The heading is the block
    // whose whole text is "2 - Orders".
    EXPECT_EQ(BlockOfCaret(), BlockOf(QStringLiteral("2 - Orders")) + 4);

    // A click on plain text leaves the caret where the click put it.
    form->BitBtn1->click();
    vortest::ProcessEvents();
    QTextCursor plain = form->RichEdit1->document()->find(QStringLiteral("Contents"));
    const QPoint plainClick = form->RichEdit1->cursorRect(plain).center();
    QTest::mouseClick(form->RichEdit1->viewport(), Qt::LeftButton, {}, plainClick);
    // The caret is checked straight after the click, without processing queued events.
    EXPECT_EQ(BlockOfCaret(), 0);
}

TEST_F(TextViewerPageTest, SaveButtonShowsOnItsKeysAndAFailedSaveKeepsTheFile)
{
    fs::copy_file(VOR_FIXTURES_DIR "/help_texts/help_en.rtf", base() / "HLP" / "help_en.rtf",
                  fs::copy_options::overwrite_existing);
    const std::string before = vor::ReadFileBytes(base() / "HLP" / "help_en.rtf");
    Open("HLP/help_en.rtf");
    // Both Alt+F5 and Ctrl+Shift+F5 must show the save button. Hiding it before each press makes
    // each key combination prove itself.
    for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::AltModifier),
                                              Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        form->Button6->hide();
        QTest::keyClick(form->RichEdit1, Qt::Key_F5, keys);  // the window sees it first
        EXPECT_TRUE(form->Button6->isVisible());
    }

    FullDisk fullDisk;
    // Until SetFileOps is called again, every write made by the save fails as it would on a full
    // disk.
    form->SetFileOps(fullDisk);
    form->RichEdit1->moveCursor(QTextCursor::End);
    form->RichEdit1->insertPlainText(QStringLiteral("An edit."));
    form->Button6->click();
    // The failed save shows exactly one message. It starts with the file name and carries the
    // system text for ENOSPC.
    ASSERT_EQ(messages().Count(), 1u);
    const std::string shown = messages().Last().text;
    EXPECT_EQ(shown.rfind("File [HLP/help_en.rtf]", 0), 0u) << shown;
    EXPECT_NE(shown.find(std::strerror(ENOSPC)), std::string::npos) << shown;
    // The file keeps its earlier bytes, so a failed save leaves the old file in place.
    EXPECT_EQ(vor::ReadFileBytes(base() / "HLP" / "help_en.rtf"), before);

    // A sound save keeps text, headings and links.
    form->SetFileOps(vor::DefaultFileOps());
    form->Button6->click();
    // A successful save adds no message, so the count stays at the one left by the failed save.
    EXPECT_EQ(messages().Count(), 1u);
    const vor::StyledDoc saved = vor::ReadRtf(vor::ReadFileBytes(base() / "HLP" / "help_en.rtf"));
    // The edit was typed at the very end, so it joins the last paragraph with no break.
    EXPECT_EQ(vor::StyledParagraphText(saved.paragraphs.back()), "The last line of the text.An edit.");
    // Paragraph 4 is the contents entry of "2 - Orders". Its run 0 is the tab and run 1 is the
    // link, which must stay underlined after the save.
    EXPECT_EQ(vor::StyledParagraphText(saved.paragraphs.at(4)), "\t2 - Orders");
    EXPECT_TRUE(saved.paragraphs.at(4).runs.at(1).underline);
}

TEST_F(TextViewerPageTest, MissingFileShowsTheNotFoundLineAndFindPrintWorkOnIt)
{
    // Language '1' gives the texts shown here, including the line reporting that the file is
    // missing.
    Open("HLP/AJUDA_X.RTF", '1');
    EXPECT_EQ(Text(), "Arquivo [HLP/AJUDA_X.RTF] não localizado");
    EXPECT_EQ(form->ListBox1->count(), 0);

    // Find: from the top, not minding case; a miss shows the not-found text alone.
    form->BitBtn2->click();
    ASSERT_TRUE(form->FindDialog1->isVisible());
    // The find dialog takes its button text from the same language as the page.
    EXPECT_EQ(form->FindDialog1->FindButton->text(), QStringLiteral("Localizar próxima"));
    form->FindDialog1->SetFindText(QStringLiteral("AJUDA"));
    form->FindDialog1->FindButton->click();
    EXPECT_EQ(form->RichEdit1->textCursor().selectedText(), QStringLiteral("AJUDA"));
    form->FindDialog1->SetFindText(QStringLiteral("ajuda"));
    form->FindDialog1->FindButton->click();  // after the selection: no second one
    ASSERT_EQ(messages().Count(), 1u);
    EXPECT_EQ(messages().Last().text, "não localizado");
    // After the miss, the earlier match is still selected.
    EXPECT_EQ(form->RichEdit1->textCursor().selectedText(), QStringLiteral("AJUDA"));
    form->FindDialog1->reject();

    const QString pdf = QString::fromStdString((base() / "print.pdf").string());
    // With an output path set, printing writes that PDF file instead of opening the print dialog.
    form->SetPrintOutput(pdf);
    form->BitBtn3->click();
    ASSERT_TRUE(fs::exists(pdf.toStdString()));
    // Printing also works on the not-found line, since that line is the document's text.
    EXPECT_NE(PdfText(pdf.toStdString()).find("não localizado"), std::string::npos);
}

TEST_F(TextViewerPageTest, FindDialogTextsFollowTheSetAndFallBackOnEnglishTextByText)
{
    // A message set with only its cancel text filled in.
    MessageSet onlyCancel;
    onlyCancel.cancel = "Annuleren";
    const struct {
        MessageSet set;
        const char* title;
        const char* next;
        const char* cancel;
    } cases[] = {
        {FillMessageSet('3'), "Buscar", "Buscar siguiente", "Cancelar"},
        {FillMessageSet('9'), "Find", "Find next", "Cancel"},  // an unknown digit: an empty set
        {onlyCancel, "Find", "Find next", "Annuleren"},
    };
    // One dialog is reused, so each SetTexts call must replace every text, including those that
    // fall back to English.
    FindDialog dialog(nullptr);
    for (const auto& c : cases) {
        dialog.SetTexts(c.set);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog.FindButton->text(), QString::fromUtf8(c.next));
        EXPECT_EQ(dialog.CancelButton->text(), QString::fromUtf8(c.cancel));
    }
}

TEST_F(TextViewerPageTest, PrintsTheTextAndEscOnlyOpensThePrintDialog)
{
    fs::copy_file(VOR_FIXTURES_DIR "/help_texts/help_en.rtf", base() / "HLP" / "help_en.rtf",
                  fs::copy_options::overwrite_existing);
    Open("HLP/help_en.rtf");

    const fs::path pdf = base() / "help.pdf";
    form->SetPrintOutput(QString::fromStdString(pdf.string()));
    form->BitBtn3->click();
    EXPECT_NE(PdfText(pdf).find("1 - Starting the program"), std::string::npos);
    // pdfinfo's Title line must hold the fixed title and nothing else.
    EXPECT_TRUE(QString::fromStdString(vortest::PdfInfo(pdf))
                    .contains(QRegularExpression(QStringLiteral("^Title: *Vorlane$"),
                                                 QRegularExpression::MultilineOption)));

    // Esc: the print dialog, closed unanswered, and nothing printed.
    form->SetPrintOutput(QString());
    bool dialogShown = false;
    // The print dialog runs modally inside the key click below. This timer is scheduled first so
    // that it fires while the dialog is open and rejects it.
    QTimer::singleShot(100, [&dialogShown] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    QTest::keyClick(form->RichEdit1, Qt::Key_Escape);
    EXPECT_TRUE(dialogShown);
}

// Every shipped help and introduction text opens with its heading list, and a
// click on the last heading scrolls down to it.
TEST_F(TextViewerPageTest, ShippedTextsOpenWithTheirHeadingsAndTheLastHeadingIsReached)
{
    int opened = 0;
    // Only names whose extension is exactly ".RTF" count, because the comparison is
    // case-sensitive.
    for (const auto& entry : fs::directory_iterator(VOR_SOURCE_DIR "/dist/HLP")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".RTF")
            continue;
        SCOPED_TRACE(name);
        // The letter before ".RTF" names the language whose command opens it.
        const char letter = name[name.size() - 5];
        const char language = letter == 'I' ? '2' : letter == 'E' ? '3' : letter == 'N' ? '4' : '1';
        // The file is copied below base() because Open names it by the path "HLP/<name>".
        fs::copy_file(entry.path(), base() / "HLP" / name, fs::copy_options::overwrite_existing);
        Open("HLP/" + name, language);
        ++opened;

        std::vector<std::string> paragraphs;
        for (const vor::StyledParagraph& p : vor::ReadRtf(vor::ReadFileBytes(entry.path())).paragraphs)
            paragraphs.push_back(vor::StyledParagraphText(p));
        // The expected headings come from BuildHeadingList over the file's plain paragraph texts.
        // The list is therefore compared with the rule, not with fixed names.
        const std::vector<std::string> headings = BuildHeadingList(paragraphs);
        ASSERT_GT(headings.size(), 4u);
        ASSERT_EQ(form->ListBox1->count(), static_cast<int>(headings.size()));
        EXPECT_EQ(form->ListBox1->item(0)->text().toStdString(), headings.front());

        QScrollBar* scroll = form->RichEdit1->verticalScrollBar();
        QListWidgetItem* last = form->ListBox1->item(form->ListBox1->count() - 1);
        // The last item may lie below the list's visible area, so it is scrolled into view before
        // its rectangle is clicked.
        form->ListBox1->scrollToItem(last);
        QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {},
                          form->ListBox1->visualItemRect(last).center());
        vortest::ProcessEvents();
        EXPECT_GT(scroll->value(), 0);
        const int heading = BlockOf(QString::fromStdString(headings.back()));
        const int lastBlock = form->RichEdit1->document()->blockCount() - 1;
        // The caret goes five blocks past the heading, but never past the last block of a text
        // that ends sooner.
        EXPECT_EQ(BlockOfCaret(), std::min(heading + 5, lastBlock));
        form->RichEdit1->ensureCursorVisible();
        vortest::ProcessEvents();
        const QRect shown = form->RichEdit1->viewport()->rect();
        QTextCursor at(form->RichEdit1->document()->findBlockByNumber(heading));
        // Once the caret is made visible, the heading's own block must lie inside the viewport.
        EXPECT_TRUE(shown.contains(form->RichEdit1->cursorRect(at).center()));

        form->grab().save(QStringLiteral(VOR_TEST_OUTPUT_DIR "/kalendo_shipped_") + QString::fromStdString(name) +
                          QStringLiteral(".png"));
        // Only this text, opened with language '1', is printed, and its first heading is looked
        // for in the PDF.
        if (name == "VA2001_P.RTF") {
            const fs::path pdf = base() / "help_pt.pdf";
            form->SetPrintOutput(QString::fromStdString(pdf.string()));
            form->BitBtn3->click();
            EXPECT_NE(PdfText(pdf).find(headings.front()), std::string::npos) << headings.front();
            form->SetPrintOutput(QString());
        }
        // Destroys the form, so the next Open builds a new one on the next command.
        form.reset();
    }
    // Eight RTF texts are expected. Adding or removing a shipped text changes this count.
    EXPECT_EQ(opened, 8);
}

}  // namespace
}  // namespace kalendo
