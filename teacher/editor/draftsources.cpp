/*
 * Turns a word list, a folder of media files or a vocabulary file into material for the lesson
 * preview, and shows the controls that steer each reading. The functions in `edit` do the reading;
 * the classes keep its result and the teacher's choices, from which list and vocabulary drafts are
 * worked out at each call. In the list source a choice either reads the list again or only changes
 * how it is used, then showList() rewrites the controls and changed() is sent. The folder and
 * vocabulary sources read their material once, in the constructor.
 */
#include "teacher/editor/draftsources.h"

#include "platform/files.h"
#include "platform/plaintext.h"
#include "platform/plural.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "teacher/editor/editorparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using edit::ColumnRole;
using edit::ListEncoding;

namespace {

// The key for the remembered folder; asking for it and storing it must use the same one.
const QString listKind = QStringLiteral("list");
const QList<ColumnRole> allRoles = {ColumnRole::Answer, ColumnRole::Spoken, ColumnRole::Sound, ColumnRole::Picture, ColumnRole::Ignored};
// Encodings a file can be read in. The one for pasted text is added to the box separately, and
// chooseEncoding() does not accept it for a file.
const QList<ListEncoding> fileEncodings = {ListEncoding::Utf8, ListEncoding::Utf8WithMark, ListEncoding::Utf16, ListEncoding::Windows1251};
// The null character at the end is an entry of its own, named by separatorName() like the others.
const QList<QChar> separators = {QChar(u'\t'), QChar(u';'), QChar(u','), QChar()};
// Counts columns of the list, not of the grid: each takes two grid cells, one for the caption and
// one for the box.
constexpr int columnsInARow = 4;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Line breaks and runs of spaces are folded first, so the limit counts visible text. The ellipsis
// comes on top of it: 30 characters with a limit of 16 become 16 and "…".
QString shortened(const QString &text, int most = 24)
{
    const QString line = text.simplified();
    return line.size() > most ? line.left(most) + QStringLiteral("…") : line;
}

// A value the box does not hold leaves the selection as it was. Selecting from code does not send
// activated(), the signal the boxes here listen to, so it never passes for the teacher's choice.
void selectData(QComboBox *box, const QVariant &data)
{
    const int at = box->findData(data);
    if (at >= 0)
        box->setCurrentIndex(at);
}

} // namespace

ListSource::ListSource(QWidget *parent)
    : DraftSource(parent)
    , m_from(plainLabel(QStringLiteral("Откройте файл со списком (текст, CSV или TSV) или вставьте список в поле ниже."), this))
    , m_open(edit::button(QStringLiteral("&Открыть файл..."), "openList", this))
    , m_text(new QPlainTextEdit(this))
    , m_encoding(new QComboBox(this))
    , m_separator(new QComboBox(this))
    , m_headerBox(new QCheckBox(QStringLiteral("Первая строка — &названия колонок"), this))
    , m_columns(new QWidget)
    , m_columnsGrid(new QGridLayout(m_columns))
{
    setObjectName(QStringLiteral("listSource"));
    // Enter in the dialog creates the lesson, it does not open the file dialog again.
    m_open->setAutoDefault(false);
    m_open->setAccessibleName(QStringLiteral("Список: открыть файл…"));
    m_from->setObjectName(QStringLiteral("listFrom"));
    m_text->setObjectName(QStringLiteral("pastedList"));
    m_text->setAccessibleName(QStringLiteral("Вставленный список"));
    m_text->setPlaceholderText(QStringLiteral("…или вставьте сюда список: одно задание в строке. Столбцы, скопированные из таблицы, "
                                              "разделены табуляцией; первый — ответ."));
    m_text->setMaximumHeight(m_text->fontMetrics().lineSpacing() * 5);
    // Tab moves on to the next control instead of typing a tab; the tabs between columns arrive
    // with pasted text.
    m_text->setTabChangesFocus(true);
    m_encoding->setObjectName(QStringLiteral("listEncoding"));
    m_encoding->setAccessibleName(QStringLiteral("Кодировка списка"));
    for (ListEncoding e : fileEncodings)
        m_encoding->addItem(edit::encodingName(e), int(e));
    m_encoding->addItem(edit::encodingName(ListEncoding::Pasted), int(ListEncoding::Pasted));
    m_separator->setObjectName(QStringLiteral("listSeparator"));
    m_separator->setAccessibleName(QStringLiteral("Разделитель колонок"));
    for (QChar c : separators)
        m_separator->addItem(edit::separatorName(c), QVariant::fromValue(c));
    m_headerBox->setObjectName(QStringLiteral("listHeader"));
    m_columnsGrid->setContentsMargins(0, 0, 0, 0);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_from, 1);
    fileRow->addWidget(m_open);
    column->addLayout(fileRow);
    column->addWidget(m_text);
    auto *found = new QHBoxLayout;
    auto *encodingCaption = new QLabel(QStringLiteral("&Кодировка:"), this);
    encodingCaption->setBuddy(m_encoding);
    auto *separatorCaption = new QLabel(QStringLiteral("&Разделитель:"), this);
    separatorCaption->setBuddy(m_separator);
    found->addWidget(encodingCaption);
    found->addWidget(m_encoding);
    found->addWidget(separatorCaption);
    found->addWidget(m_separator);
    found->addWidget(m_headerBox);
    found->addStretch();
    column->addLayout(found);
    // Up to sixteen columns, four to a row, so the dialog stays as wide as a small screen.
    m_columns->setParent(this);
    m_columns->setObjectName(QStringLiteral("listColumns"));
    column->addWidget(m_columns);

    connect(m_open, &QPushButton::clicked, this, &ListSource::chooseFile);
    // Text typed or pasted takes the place of an open file and drops the encoding and separator
    // chosen for it. The check matters when showList() empties this field after a file is opened:
    // without it, that clearing would forget the file just read.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        m_file.clear();
        m_choice = {};
        runHandler([this] { readAgain(false); });
    });
    // activated() comes only from the teacher's hand, so the two boxes need no check of m_showing.
    connect(m_encoding, &QComboBox::activated, this, [this] {
        runHandler([this] { chooseEncoding(ListEncoding(m_encoding->currentData().toInt())); });
    });
    connect(m_separator, &QComboBox::activated, this, [this] {
        runHandler([this] { chooseSeparator(m_separator->currentData().value<QChar>()); });
    });
    // Unlike activated(), toggled() also fires when showList() sets the box from code, hence the
    // check.
    connect(m_headerBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            setHeader(on);
    });
    // Fills the separator, header and column controls from the still empty text, so they agree
    // with m_list from the start.
    readAgain(false);
}

void ListSource::chooseFile()
{
    const QString path = dialogs::openFile(this, QStringLiteral("Список слов"),
                                           QStringLiteral("Списки (*.txt *.csv *.tsv *.tab *.TXT *.CSV *.TSV);;Все файлы (*)"),
                                           edit::lastFolder(listKind));
    if (path.isEmpty())
        return;
    // Stored before the file is read, so the next dialog opens in this folder even if the reading
    // fails.
    edit::rememberFolder(listKind, path);
    runHandler([&] { openFile(path); });
}

void ListSource::openFile(const QString &path)
{
    // Read into a local before any member changes: if this throws, the earlier file, choices and
    // list all stay. A newly opened file starts with no choices made, and the roles and header are
    // those the reader suggests.
    const edit::WordList list = edit::readWordList(path);
    m_file = path;
    m_choice = {};
    m_list = list;
    m_roles = list.roles;
    m_header = list.header;
    showList();
    emit changed();
}

void ListSource::setPastedText(const QString &text)
{
    // The textChanged handler does the rest: it drops the file, reads the text and sends
    // changed().
    m_text->setPlainText(text);
}

// Has an effect only while a file is open, since pasted text is already decoded. The choice stays
// in m_choice, so a separator picked later is applied together with it.
void ListSource::chooseEncoding(ListEncoding encoding)
{
    if (m_file.isEmpty() || encoding == ListEncoding::Pasted)
        return;
    m_choice.encoding = encoding;
    readAgain(false);
}

void ListSource::chooseSeparator(QChar separator)
{
    m_choice.separator = separator;
    readAgain(false);
}

void ListSource::setHeader(bool header)
{
    // The lines stay as read; only whether the first one is taken for column names differs, so
    // nothing is read again.
    m_header = header;
    showList();
    emit changed();
}

// With roles Answer, Spoken, Sound, giving column 2 the role Answer leaves Ignored, Spoken,
// Answer. Ignored is the one role several columns may share. Columns count from 0, and one outside
// the list is passed over.
void ListSource::setRole(int column, ColumnRole role)
{
    if (column < 0 || column >= m_roles.size())
        return;
    // Each role is one column's: the one it had before is left out now.
    if (role != ColumnRole::Ignored) {
        for (ColumnRole &r : m_roles) {
            if (r == role)
                r = ColumnRole::Ignored;
        }
    }
    m_roles[column] = role;
    showList();
    emit changed();
}

// Reads the current material, file or pasted text, with the choices made so far. Both the encoding
// and the separator can change what the columns are, so roles and header set by hand give way to
// the reader's new suggestions.
void ListSource::readAgain(bool keepRoles)
{
    // Pasted text takes only the separator from m_choice; a file takes the encoding too.
    m_list = m_file.isEmpty() ? edit::wordListFromText(m_text->toPlainText(), QString(), m_choice.separator)
                              : edit::readWordList(m_file, m_choice);
    if (!keepRoles || m_roles.size() != m_list.columns) {
        m_roles = m_list.roles;
        m_header = m_list.header;
    }
    showList();
    emit changed();
}

// The controls as the list now stands; nothing they do while being set counts as the teacher's.
void ListSource::showList()
{
    m_showing = true;
    if (!m_file.isEmpty()) {
        m_from->setText(QStringLiteral("Список из файла «%1».").arg(files::readablePath(QFileInfo(m_file).fileName())));
        m_from->setToolTip(plaintext::tooltip(files::readablePath(m_file)));
        if (!m_text->toPlainText().isEmpty())
            m_text->clear();
    } else if (!m_text->toPlainText().trimmed().isEmpty()) {
        m_from->setText(QStringLiteral("Список из вставленного текста (файлы звуков и картинок — с полным путём)."));
        m_from->setToolTip(QString());
    }
    selectData(m_encoding, int(m_list.encoding));
    m_encoding->setEnabled(!m_file.isEmpty());
    selectData(m_separator, QVariant::fromValue(m_list.separator));
    m_headerBox->setChecked(m_header);
    // With a single line there would be nothing left under the column names, so the box is off.
    m_headerBox->setEnabled(m_list.lines.size() > 1);

    while (QLayoutItem *item = m_columnsGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The first line serves as a sample for the captions. It may be shorter than the widest line,
    // and value() then gives an empty text instead of reading past the end.
    const QStringList first = m_list.lines.isEmpty() ? QStringList() : m_list.lines.first().fields;
    for (int c = 0; c < m_list.columns; ++c) {
        auto *caption = plainLabel(QStringLiteral("%1 «%2»:").arg(c + 1).arg(shortened(first.value(c), 16)), m_columns);
        caption->setWordWrap(false);
        auto *role = new QComboBox(m_columns);
        role->setObjectName(QStringLiteral("listColumn%1").arg(c + 1));
        role->setAccessibleName(QStringLiteral("Колонка %1 списка: что в ней").arg(c + 1));
        for (ColumnRole r : allRoles)
            role->addItem(edit::roleName(r), int(r));
        // A column without a role of its own is shown as left out.
        selectData(role, int(m_roles.value(c, ColumnRole::Ignored)));
        role->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        role->setMinimumContentsLength(12);
        caption->setBuddy(role);
        caption->setToolTip(QStringLiteral("Колонка %1 списка").arg(c + 1));
        // Column 5, counting from 0, goes to row 1 with its caption in cell 2 and its box in cell
        // 3.
        m_columnsGrid->addWidget(caption, c / columnsInARow, c % columnsInARow * 2);
        m_columnsGrid->addWidget(role, c / columnsInARow, c % columnsInARow * 2 + 1);
        connect(role, &QComboBox::activated, this, [this, c, role] { setRole(c, ColumnRole(role->currentData().toInt())); });
    }
    // The cell after the four pairs takes the spare width, so captions and boxes keep together on
    // the left.
    m_columnsGrid->setColumnStretch(columnsInARow * 2, 1);
    m_showing = false;
}

// The header counts only when there is a line to be one; an empty list is passed on as having
// none.
QList<edit::TaskDraft> ListSource::drafts() const
{
    return edit::listDrafts(m_list, m_roles, m_header && !m_list.lines.isEmpty());
}

QString ListSource::proposedName() const
{
    // Only the last extension is cut: "a.b.txt" proposes "a.b".
    return m_file.isEmpty() ? QStringLiteral("Новое занятие") : files::readablePath(QFileInfo(m_file).completeBaseName());
}

// The folder is read here and not again, so files added to it while the dialog is open are not
// noticed.
FolderSource::FolderSource(const QString &folder, QWidget *parent) : DraftSource(parent), m_folder(edit::readMediaFolder(folder))
{
    setObjectName(QStringLiteral("folderSource"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QString said = QStringLiteral("Папка «%1»: по заданию на каждое имя файла, имя — ответ. Взято картинок: %2, звуков: %3.")
                       .arg(files::readablePath(m_folder.folder))
                       .arg(m_folder.pictures)
                       .arg(m_folder.sounds);
    // The list of names may be shorter than the number left out: with 12 left out and 10 names,
    // the text ends in " и ещё 2".
    if (m_folder.leftOut > 0)
        said += QStringLiteral(" Не взято (не картинки и не звуки, или второй файл того же имени): %1%2.")
                    .arg(m_folder.leftOutNames.join(QStringLiteral(", ")))
                    .arg(m_folder.leftOut > m_folder.leftOutNames.size() ? QStringLiteral(" и ещё %1").arg(m_folder.leftOut - m_folder.leftOutNames.size())
                                                                         : QString());
    auto *label = plainLabel(said, this);
    label->setObjectName(QStringLiteral("folderFound"));
    column->addWidget(label);
}

QString FolderSource::proposedName() const
{
    // The whole last part of the path is used, since a dot in a folder's name does not begin an
    // extension: "a.b" stays "a.b".
    return files::readablePath(QFileInfo(m_folder.folder).fileName());
}

VocabularySource::VocabularySource(const QString &file, QWidget *parent)
    : DraftSource(parent)
    , m_vocabulary(edit::readVocabulary(file))
    , m_lesson(new QComboBox(this))
    , m_answer(new QComboBox(this))
    , m_spoken(new QComboBox(this))
{
    setObjectName(QStringLiteral("vocabularySource"));
    m_lesson->setObjectName(QStringLiteral("vocabularyLesson"));
    m_lesson->setAccessibleName(QStringLiteral("Урок словаря"));
    m_answer->setObjectName(QStringLiteral("answerLanguage"));
    m_answer->setAccessibleName(QStringLiteral("Язык ответа в таблице"));
    m_spoken->setObjectName(QStringLiteral("spokenLanguage"));
    m_spoken->setAccessibleName(QStringLiteral("Язык, на котором звучит вопрос"));

    const auto words = [](qsizetype n) { return counted(int(n), QStringLiteral("слово"), QStringLiteral("слова"), QStringLiteral("слов")); };
    // Each entry carries the lesson's index as its data, and -1 stands for the whole vocabulary.
    // drafts() and proposedName() read that data, so the visible wording can change freely.
    m_lesson->addItem(QStringLiteral("Все слова словаря (%1)").arg(words(m_vocabulary.entries.size())), -1);
    for (int i = 0; i < m_vocabulary.lessons.size(); ++i) {
        const edit::VocabularyLesson &lesson = m_vocabulary.lessons.at(i);
        // Depth is shown by three spaces a level, so a lesson at depth 2 is indented by six.
        m_lesson->addItem(QStringLiteral("%1%2 (%3)").arg(QString(lesson.depth * 3, u' '), lesson.name, words(m_vocabulary.lessonEntries(i).size())), i);
    }
    // Added before the languages, so it is what the box shows until another is picked: nothing in
    // this constructor selects a spoken language.
    m_spoken->addItem(QStringLiteral("тот же, что ответ"), QString());
    for (const edit::VocabularyLanguage &language : std::as_const(m_vocabulary.languages)) {
        // A language without a name is listed by its locale, so no entry is blank while the file
        // gives either.
        const QString name = language.name.isEmpty() ? language.locale : language.name;
        m_answer->addItem(name, language.id);
        m_spoken->addItem(name, language.id);
    }
    // A file's first lesson, when it has lessons; the grid in Russian where the file has it.
    for (int i = 0; i < m_vocabulary.lessons.size(); ++i) {
        // Lessons with no words of their own are passed over; if all are empty, the box stays on
        // the whole vocabulary.
        if (!m_vocabulary.lessonEntries(i).isEmpty()) {
            selectData(m_lesson, i);
            break;
        }
    }
    // If the suggested language is not in the box, the first one listed stays selected.
    selectData(m_answer, edit::suggestedAnswerLanguage(m_vocabulary));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    auto *what = plainLabel(QStringLiteral("Словарь «%1»: %2, уроков: %3.")
                                .arg(m_vocabulary.title.isEmpty() ? files::readablePath(QFileInfo(file).fileName()) : m_vocabulary.title,
                                     words(m_vocabulary.entries.size()))
                                .arg(m_vocabulary.lessons.size()),
                            this);
    what->setObjectName(QStringLiteral("vocabularyFound"));
    form->addRow(what);
    form->addRow(QStringLiteral("&Урок словаря:"), m_lesson);
    form->addRow(QStringLiteral("&Ответ в таблице:"), m_answer);
    form->addRow(QStringLiteral("&Звучит вопрос:"), m_spoken);
    // The boxes are wired up after they are filled and preset; from then on each pick by the
    // teacher goes straight out as changed().
    for (QComboBox *box : {m_lesson, m_answer, m_spoken})
        connect(box, &QComboBox::activated, this, &DraftSource::changed);
}

// Sets all three boxes from code, which sends no activated(), and so reports the change itself,
// once, when the combination is complete. A value missing from its box leaves that box alone.
void VocabularySource::choose(int lesson, const QString &answerLanguage, const QString &spokenLanguage)
{
    selectData(m_lesson, lesson);
    selectData(m_answer, answerLanguage);
    selectData(m_spoken, spokenLanguage);
    emit changed();
}

// The boxes are the only record of the choice, so the drafts always match what they show.
QList<edit::TaskDraft> VocabularySource::drafts() const
{
    return edit::vocabularyDrafts(m_vocabulary, m_lesson->currentData().toInt(), m_answer->currentData().toString(),
                                  m_spoken->currentData().toString());
}

// Follows the chosen lesson. For the whole vocabulary, whose index is -1, it is the title, or the
// file's name without its last extension when there is no title.
QString VocabularySource::proposedName() const
{
    const int lesson = m_lesson->currentData().toInt();
    if (lesson >= 0 && lesson < m_vocabulary.lessons.size())
        return m_vocabulary.lessons.at(lesson).name;
    return m_vocabulary.title.isEmpty() ? files::readablePath(QFileInfo(m_vocabulary.file).completeBaseName()) : m_vocabulary.title;
}
