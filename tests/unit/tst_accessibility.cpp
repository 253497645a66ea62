// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a screen reader meets it: the accessibility tree with its names, roles and
// texts, and the events that tell of a verdict, a count or a new task.

#include "Expected.h"
#include "ImageBox.h"
#include "Label.h"
#include "PushButton.h"
#include "SpeedButton.h"
#include "Pupil.h"
#include "TaskSet.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// The events sent since the last clear, each as "Type objectName text" on one line: the name for
// NameChanged, the value for ValueChanged, the description for DescriptionChanged; and "Said
// text" for what the window tells a screen reader at once: an announcement where Qt has them,
// before that the notification that is shown with the text in the label inside it.
QStringList events;

void record(QAccessibleEvent *event)
{
    // Qt 6.11 sends an event for a widget being destroyed with no object: none of the window's.
    if (!event->object())
        return;
    const QString object = event->object()->objectName();
    QAccessibleInterface *face = event->accessibleInterface();
    switch (event->type()) {
    case QAccessible::NameChanged:
        // The label inside the notification, which says its text as it is shown (below).
        if (object == QLatin1String("announced"))
            break;
        events << QStringLiteral("NameChanged %1 %2").arg(object, face->text(QAccessible::Name).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        break;
    case QAccessible::ObjectShow:
        // What a notification says is the label inside it, as its name.
        if (face->role() == QAccessible::Notification && face->childCount() == 1
            && face->child(0)->role() == QAccessible::StaticText && face->text(QAccessible::Name).isEmpty())
            events << QStringLiteral("Said ") + face->child(0)->text(QAccessible::Name);
        break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case QAccessible::Announcement:
        events << QStringLiteral("Said ")
                      + static_cast<QAccessibleAnnouncementEvent *>(event)->message().replace(QLatin1Char('\n'), QLatin1Char(' '));
        break;
#endif
    case QAccessible::ValueChanged:
        events << QStringLiteral("ValueChanged %1 %2")
                      .arg(object, static_cast<QAccessibleValueChangeEvent *>(event)->value().toString());
        break;
    case QAccessible::DescriptionChanged:
        events << QStringLiteral("DescriptionChanged %1 %2")
                      .arg(object, face->text(QAccessible::Description).section(QLatin1Char('\n'), 0, 0));
        break;
    default:
        break;
    }
}

// Every interface under root, by the object name of its widget.
void walk(QAccessibleInterface *root, QHash<QString, QAccessibleInterface *> &found)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        QVERIFY(child);
        QCOMPARE(child->parent()->object(), root->object());
        found.insert(child->object()->objectName(), child);
        walk(child, found);
    }
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    // The first line of task n's description, as a DescriptionChanged event above shows it.
    static QString firstLine(int n) { return TaskSet::description(TaskSet::task(n)).section(QLatin1Char('\n'), 0, 0); }
    // Task n's whole text on one line, as an announcement above shows it.
    static QString spokenTask(int n) { return TaskSet::description(TaskSet::task(n)).replace(QLatin1Char('\n'), QLatin1Char(' ')); }

    QAccessibleInterface *find(const QString &objectName)
    {
        QHash<QString, QAccessibleInterface *> found;
        walk(QAccessible::queryAccessibleInterface(form.get()), found);
        return found.value(objectName);
    }

private slots:
    void initTestCase()
    {
        // On before the window is made, so that an interface made too early shows here. The
        // offscreen platform has accessibility but nothing that switches it on, as a screen
        // reader does on the desktop; QAccessible::setActive only tells observers.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(record);
    }

    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        events.clear();
    }

    void cleanup() { form.reset(); }

    void namesAndRoles_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("count"); // offers its number through the value interface

        const auto row = [](const char *object, QAccessible::Role role, const QString &name,
                            const QString &value = QString(), bool count = false) {
            QTest::newRow(object) << QString::fromLatin1(object) << role << name << value << count;
        };
        row("k1", QAccessible::Button, QStringLiteral("1, одна десятая"));
        row("k4", QAccessible::Button, QStringLiteral("4, одна десятитысячная"));
        row("Btn_zd", QAccessible::Button, QStringLiteral("далее"));
        row("Btn_2", QAccessible::Button, QStringLiteral("повторить"));
        row("Button2", QAccessible::Button, QStringLiteral("закрыть"));
        row("SpeedButton1", QAccessible::Button, QStringLiteral("старт"));
        row("SpeedButton2", QAccessible::Button, QStringLiteral("пауза"));
        row("Button3", QAccessible::Button, QStringLiteral("сброс"));
        row("Lbl_nz", QAccessible::StaticText, QStringLiteral("задание 1 из %1").arg(Expected::taskCount), QStringLiteral("1"),
            true);
        row("Lbl_np", QAccessible::StaticText, QStringLiteral("выполнено 0"), QStringLiteral("0"), true);
        row("Lbl_nn", QAccessible::StaticText, QStringLiteral("ошибки 0"), QStringLiteral("0"), true);
        row("Lbl_zad", QAccessible::StaticText, QStringLiteral("Задание  1"));
        row("L_tema", QAccessible::StaticText, QStringLiteral("Тавеника"));
        row("Label1", QAccessible::StaticText, QStringLiteral("час"));
        row("Img_zad", QAccessible::Graphic, QStringLiteral("Задание 1"));
        row("Button1", QAccessible::Button, QStringLiteral("Задание 1"));
        row("Shape2", QAccessible::StaticText, QStringLiteral("ноль секунд"), QStringLiteral("ноль секунд"));
    }

    void namesAndRoles()
    {
        QFETCH(QString, object);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, count);

        QAccessibleInterface *face = find(object);
        QVERIFY2(face, qPrintable(object + QStringLiteral(" is not in the accessibility tree")));
        QCOMPARE(face->role(), role);
        QCOMPARE(face->text(QAccessible::Name), name);
        QCOMPARE(face->text(QAccessible::Value), value);
        // Only a count is a value: a screen reader reads any other caption as a value too.
        QCOMPARE(face->valueInterface() != nullptr, count);
        if (QAccessibleValueInterface *number = face->valueInterface())
            QCOMPARE(number->currentValue().toString(), value);
    }

    void window()
    {
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"));
        QAccessibleInterface *answers = find(QStringLiteral("GB1"));
        QVERIFY(answers);
        QCOMPARE(answers->role(), QAccessible::Grouping);
        QCOMPARE(answers->text(QAccessible::Name), QStringLiteral("выбор ответа"));
    }

    // What only stores a picture, only decorates, or only draws a part of what another control
    // says is not in the tree a screen reader walks.
    void leftOut_data()
    {
        QTest::addColumn<QString>("object");
        for (const char *object : {"Img_0", "Img_9", "Img_z1", "Img_z10", "Shp_z", "Image1", "ind", "Img_he",
                                   "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01", "Label2", "Label7", "Label3"})
            QTest::newRow(object) << QString::fromLatin1(object);
    }

    void leftOut()
    {
        QFETCH(QString, object);
        QVERIFY(form->findChild<QWidget *>(object));
        Pupil(*form).play(QStringLiteral("w")); // shows the bar above the wrong answer
        QVERIFY2(!find(object), qPrintable(object + QStringLiteral(" is in the accessibility tree")));
    }

    // An empty label draws nothing, so a screen reader does not meet it either.
    void emptyVerdictNotShown()
    {
        QAccessibleInterface *verdict = find(QStringLiteral("L_ver"));
        QVERIFY(verdict);
        QVERIFY(verdict->state().invisible);
        const Pupil pupil(*form);
        pupil.play(QStringLiteral("w"));
        QCOMPARE(verdict->text(QAccessible::Name), QStringLiteral("неверно"));
        QVERIFY(!verdict->state().invisible);
        pupil.play(QStringLiteral("r"));
        QVERIFY(verdict->state().invisible);
    }

    void countValueFollowsCaption()
    {
        Pupil(*form).play(QStringLiteral("ww"));
        QAccessibleInterface *wrong = find(QStringLiteral("Lbl_nn"));
        QVERIFY(wrong);
        QCOMPARE(wrong->text(QAccessible::Name), QStringLiteral("ошибки 2"));
        QCOMPARE(wrong->text(QAccessible::Value), QStringLiteral("2"));
        QVERIFY(wrong->valueInterface());
        QCOMPARE(wrong->valueInterface()->currentValue(), QVariant(2));
    }

    // How a task's markup reads aloud, on small sheets of its own.
    void spokenText_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("description");

        QTest::newRow("plain") << "Верно?" << QStringList{"да", "нет"} << QString()
                               << "Верно?\n1, да.\n2, нет.";
        QTest::newRow("fractions") << "Что больше, {1/4} или {10/25}?" << QStringList{"{1/4}", "{10/25}"}
                                   << QString()
                                   << "Что больше, одна четвёртая или десять двадцать пятых?\n"
                                      "1, одна четвёртая.\n2, десять двадцать пятых.";
        QTest::newRow("units and signs") << "Было 80~км/ч и 21~кг, а…" << QStringList{"1~>~{9/10}", "{1/3}~<~1"}
                                         << QString()
                                         << "Было 80 километров в час и 21 килограмм, а и так далее\n"
                                            "1, 1 больше девяти десятых.\n2, одна третья меньше одного.";
        QTest::newRow("the case after a verb") << "Это составляет {1/8} пути, а то составляют {2/8}."
                                               << QStringList{"22~км/ч", "1~кг"} << QString()
                                               << "Это составляет одну восьмую пути, а то составляют "
                                                  "две восьмых.\n1, 22 километра в час.\n2, 1 килограмм.";
        // The case comes from the word that governs the fraction, over the words that do not.
        QTest::newRow("the case over a word between") << "Путь составляет почти {1/2}, а бег меньше, чем {1/3}."
                                                      << QStringList{"да", "нет"} << QString()
                                                      << "Путь составляет почти одну вторую, а бег меньше, чем "
                                                         "одна третья.\n1, да.\n2, нет.";
        QTest::newRow("the case over a list") << "Это составляет {1/2} или {1/3}, а не {1/4}; {1/5} больше {1/6}."
                                              << QStringList{"да", "нет"} << QString()
                                              << "Это составляет одну вторую или одну третью, а не одну "
                                                 "четвёртую, одна пятая больше одной шестой.\n1, да.\n2, нет.";
        QTest::newRow("display line with a box") << "Какой знак?" << QStringList{"<", ">", "="}
                                                 << "{17/45} {box} {13/45}"
                                                 << "Какой знак?\nсемнадцать сорок пятых пустая клетка "
                                                    "тринадцать сорок пятых.\n1, меньше.\n2, больше.\n3, равно.";
    }
    void spokenText()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, options);
        QFETCH(QString, display);
        QFETCH(QString, description);
        const TaskSet::Task sheet{question, options, 1, 100, TaskSet::Layout::Column, TaskSet::Figure::None, display};
        QCOMPARE(TaskSet::description(sheet), description);
    }

    // Each sign that speech-dispatcher reads by its name at Orca's usual punctuation level, as a
    // teacher reads it: an operation in words, a dash, colon, semicolon or bracket as the pause of
    // a comma, quotation marks not at all; what the voice does not name stays.
    void spokenSigns_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("spoken");

        QTest::newRow("colon") << "Какая дробь больше: {3/7} или {4/9}?" << "Какая дробь больше, три седьмых или четыре девятых?";
        QTest::newRow("colon between numbers") << "12 : 4 и {1/2}~:~{1/4}" << "12 разделить на 4 и одна вторая разделить на одну четвёртую";
        QTest::newRow("semicolon") << "Первое верно; второе нет." << "Первое верно, второе нет.";
        QTest::newRow("exclamation mark") << "Подумай! Что больше?" << "Подумай! Что больше?";
        QTest::newRow("em dash") << "Лев — царь зверей." << "Лев, царь зверей.";
        QTest::newRow("en dash") << "Ответ – да." << "Ответ, да.";
        QTest::newRow("hyphen as a dash") << "Ответ - да." << "Ответ, да.";
        QTest::newRow("hyphen in a word") << "Из-за чего?" << "Из за чего?";
        QTest::newRow("hyphen as a minus") << "7 - 3 и -5, {1/2}-{1/3}" << "7 минус 3 и минус 5, одна вторая минус одна третья";
        QTest::newRow("minus and plus") << "{1/2} + {1/3} − {1/4}" << "одна вторая плюс одна третья минус одна четвёртая";
        QTest::newRow("times") << "{2/3} × {1/2} и 2 · 3" << "две третьих умножить на одну вторую и 2 умножить на 3";
        QTest::newRow("divided by") << "{1/2} ÷ {1/4}" << "одна вторая разделить на одну четвёртую";
        QTest::newRow("guillemets") << "Ответ «да» верен?" << "Ответ да верен?";
        QTest::newRow("other quotation marks") << "Слово \"да\", „нет“ и ‘да’." << "Слово да, нет и да.";
        QTest::newRow("parentheses") << "Было 20~кг (это много) огурцов." << "Было 20 килограммов, это много, огурцов.";
        QTest::newRow("parentheses before a question mark") << "Сколько осталось (в килограммах)?"
                                                            << "Сколько осталось, в килограммах?";
        QTest::newRow("square brackets") << "[Подсказка] Сравни." << "Подсказка, Сравни.";
        QTest::newRow("percent") << "5% и 21 % и 2%, {1/2}%" << "5 процентов и 21 процент и 2 процента, одна вторая процента";
        QTest::newRow("degrees") << "90° и 1°" << "90 градусов и 1 градус";
        QTest::newRow("roubles") << "21~₽, 3~₽ и 50₽" << "21 рубль, 3 рубля и 50 рублей";
        QTest::newRow("number sign") << "Задание №3" << "Задание номер 3";
        // A whole number in the case its word asks for, in words where that is not the nominative.
        QTest::newRow("whole numbers in the genitive") << "{1/3} меньше 1, а 12 больше 2 и 3"
                                                       << "одна третья меньше одного, а 12 больше двух и трёх";
        QTest::newRow("whole numbers in the dative") << "x = 1, y равно 21 и 40, z = 0"
                                                     << "x равно одному, y равно двадцати одному и сорока, z равно нулю";
        QTest::newRow("fractions in the dative") << "{1/2} = {2/4} и {3/5} равно {6/10}"
                                                 << "одна вторая равно двум четвёртым и три пятых равно шести десятым";
        QTest::newRow("signs of comparison") << "{1/3} ≤ {1/2}, 2≥1 и {3/4} ≠ 1"
                                             << "одна третья меньше или равно одной второй, 2 больше или равно одному "
                                                "и три четвёртых не равно одному";
        // The next clause starts in the nominative: "и" joins two comparisons here, not two numbers.
        QTest::newRow("the case ends with its clause") << "2 ≥ {1/3} и 5 ≥ 2, а {1/2} > {1/4} и {1/8} < 1"
                                                       << "2 больше или равно одной третьей и 5 больше или равно "
                                                          "двум, а одна вторая больше одной четвёртой и одна "
                                                          "восьмая меньше одного";
        QTest::newRow("units after a fraction") << "{1/2}~м/с, {3/4}~км/ч и {1/4}~кг"
                                                << "одна вторая метра в секунду, три четвёртых километра в час и "
                                                   "одна четвёртая килограмма";
        QTest::newRow("units in the genitive and dative") << "больше 5~кг и 1~м, равно 2~км/ч и 21~м/с"
                                                          << "больше пяти килограммов и одного метра, равно двум "
                                                             "километрам в час и двадцати одному метру в секунду";
        QTest::newRow("percent in the genitive") << "меньше 5% и 1%" << "меньше пяти процентов и одного процента";
        QTest::newRow("a unit that goes on as a word") << "5 мин и 2 м/мин" << "5 мин и 2 м/мин";
    }
    void spokenSigns()
    {
        QFETCH(QString, markup);
        QFETCH(QString, spoken);
        QCOMPARE(TaskSet::spoken(markup), spoken);
    }

    // The task picture is named by its number and described by its task's text, whichever task.
    void task_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= Expected::taskCount; ++n)
            QTest::addRow("%d", n) << n;
    }

    void task()
    {
        QFETCH(int, n);

        Pupil(*form).goToTask(n);
        QCOMPARE(form->exercise().N_z, n);
        QAccessibleInterface *picture = find(QStringLiteral("Img_zad"));
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Задание %1").arg(n));
        QCOMPARE(picture->text(QAccessible::Description), TaskSet::description(TaskSet::task(n)));
        QVERIFY(picture->imageInterface());
        QCOMPARE(picture->imageInterface()->imageSize(), form->Img_z[n - 1]->picture().size());
        // The unseen focus holder, where Tab comes round between the rounds, says the same task.
        QAccessibleInterface *holder = find(QStringLiteral("Button1"));
        QVERIFY(holder);
        QCOMPARE(holder->text(QAccessible::Name), QStringLiteral("Задание %1").arg(n));
        QCOMPARE(holder->text(QAccessible::Description), TaskSet::description(TaskSet::task(n)));
        // Each answer button says its option with its number, or that the task has none for it.
        const Expected::SpokenTask &spoken = Expected::spokenTasks[n - 1];
        for (int k = 1; k <= 4; ++k) {
            QAccessibleInterface *button = find(QStringLiteral("k%1").arg(k));
            QVERIFY(button);
            const char *option = spoken.options[k - 1];
            QCOMPARE(button->text(QAccessible::Name),
                     QStringLiteral("%1, ").arg(k) + QString::fromUtf8(option ? option : Expected::noOption));
        }
        // The figure is told as a sighted pupil sees it.
        for (const char *phrase : spoken.phrases)
            if (phrase)
                QVERIFY2(picture->text(QAccessible::Description).contains(QString::fromUtf8(phrase)), phrase);
        // The whole of it, the question and the figure, then the options: nothing more or less.
        QString whole = QString::fromUtf8(spoken.text);
        for (int k = 1; k <= 4 && spoken.options[k - 1]; ++k)
            whole += QStringLiteral(" %1, %2.").arg(k).arg(QString::fromUtf8(spoken.options[k - 1]));
        QCOMPARE(picture->text(QAccessible::Description).replace(QLatin1Char('\n'), QLatin1Char(' ')), whole);
    }

    // What the window tells a screen reader at once, as the events above show it.
    static QStringList said(const QString &text) { return {QStringLiteral("Said ") + text}; }

    // The events of a new task n on the screen: its heading, the count of tasks, the picture and
    // the focus holder with the task, and the answer buttons with its options.
    static QStringList newTask(int n)
    {
        QStringList shown{QStringLiteral("NameChanged Lbl_zad Задание  %1").arg(n),
                          QStringLiteral("NameChanged Lbl_nz задание %1 из %2").arg(n).arg(Expected::taskCount),
                          QStringLiteral("NameChanged Img_zad Задание %1").arg(n),
                          "DescriptionChanged Img_zad " + firstLine(n),
                          QStringLiteral("NameChanged Button1 Задание %1").arg(n),
                          "DescriptionChanged Button1 " + firstLine(n)};
        const Expected::SpokenTask &spoken = Expected::spokenTasks[n - 1];
        for (int k = 1; k <= 4; ++k) {
            const char *option = spoken.options[k - 1];
            shown << QStringLiteral("NameChanged k%1 %1, ").arg(k) + QString::fromUtf8(option ? option : Expected::noOption);
        }
        return shown;
    }

    // Each row: the clicks before (as Pupil::play reads them), the click under test, and the
    // events it must send: those, in this order, and no other.
    void announcements_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("wrong answer")
            << "" << "w"
            << QStringList{"NameChanged L_ver неверно", "NameChanged Lbl_nn ошибки 1", "ValueChanged Lbl_nn 1"} + said("неверно");
        QTest::newRow("the same wrong verdict again")
            << "w" << "w"
            << QStringList{"NameChanged Lbl_nn ошибки 2", "ValueChanged Lbl_nn 2"} + said("неверно");
        QTest::newRow("right answer after a wrong one")
            << "w" << "r"
            << QStringList{"NameChanged L_ver ", "NameChanged Lbl_np выполнено 1", "ValueChanged Lbl_np 1"} + said("верно");
        QTest::newRow("далее before the right answer")
            << "" << "n"
            << QStringList{"NameChanged L_ver не выполнено "} + said("не выполнено");
        QTest::newRow("далее after the right answer")
            << "r" << "n"
            << newTask(2) + QStringList{"ValueChanged Lbl_nz 2"} + said(QStringLiteral("Задание 2 из %1. ").arg(Expected::taskCount) + spokenTask(2));
        QTest::newRow("the end of the set")
            << "w" + Pupil::rightPass().chopped(1) + "ww" << "r"
            << QStringList{"NameChanged L_ver ", QStringLiteral("NameChanged Lbl_np выполнено %1").arg(Expected::taskCount),
                           QStringLiteral("ValueChanged Lbl_np %1").arg(Expected::taskCount)}
                   + said(QStringLiteral("верно. Все задания выполнены. Выполнено %1, ошибки 3.").arg(Expected::taskCount));
        QTest::newRow("повторить")
            << "w" + Pupil::rightPass() << "a"
            << QStringList{"NameChanged Lbl_np выполнено 0", "NameChanged Lbl_nn ошибки 0"} + newTask(1)
                   + QStringList{"ValueChanged Lbl_nz 1", "ValueChanged Lbl_np 0", "ValueChanged Lbl_nn 0"}
                   + said(QStringLiteral("Задание 1 из %1. Выполнено 0, ошибки 0. ").arg(Expected::taskCount) + spokenTask(1));
    }

    void announcements()
    {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QStringList, expected);

        const Pupil pupil(*form);
        pupil.play(before);
        QCoreApplication::sendPostedEvents();
        events.clear();
        pupil.play(action);
        // Before Qt 6.8 what is said in one turn of the event loop is shown at its end.
        QTRY_VERIFY2(events == expected, qPrintable(QStringLiteral("sent: %1\nexpected: %2")
                                                    .arg(events.join(QStringLiteral(" | ")),
                                                         expected.join(QStringLiteral(" | ")))));
    }

    // "повторить" resets the running stopwatch as it shows task 1: both said. Where Qt has no
    // announcements the two are shown in the notification at once, as one text: a screen reader
    // that reads a notification shown twice in a moment as it last was would say only the task.
    void repeatWhileTheStopwatchRuns()
    {
        const Pupil pupil(*form);
        pupil.play("w" + Pupil::rightPass());
        form->SpeedButton1->click();
        QCoreApplication::sendPostedEvents();
        events.clear();
        pupil.play(QStringLiteral("a"));
        const QString task = QStringLiteral("Задание 1 из %1. Выполнено 0, ошибки 0. ").arg(Expected::taskCount) + spokenTask(1);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        const QStringList expected{QStringLiteral("Said секундомер сброшен"), "Said " + task};
#else
        const QStringList expected{"Said секундомер сброшен. " + task};
#endif
        QTRY_COMPARE(events.filter(QRegularExpression(QStringLiteral("^Said "))), expected);
    }

    void stopwatchText_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");

        QTest::newRow("none") << 0 << "ноль секунд";
        QTest::newRow("3.5 s") << 35 << "три и пять десятых секунды";
        QTest::newRow("a minute") << 600 << "одна минута";
        QTest::newRow("10 min 59.9 s") << 6599 << "десять минут пятьдесят девять и девять десятых секунды";
    }

    void stopwatchText()
    {
        QFETCH(int, ticks);
        QFETCH(QString, text);

        QAccessibleInterface *display = find(QStringLiteral("Shape2"));
        QVERIFY(display);
        QVERIFY(display->textInterface());
        const int length = display->textInterface()->characterCount();
        for (int i = 0; i < ticks; ++i)
            form->Timer1Timer();
        QCOMPARE(display->text(QAccessible::Name), text);
        QCOMPARE(display->text(QAccessible::Value), text);
        // The same words as a text, always of one length: a reader that found the text's ends
        // when the time was shorter reads a longer time whole.
        QCOMPARE(display->textInterface()->text(0, length).trimmed(), text);
        QCOMPARE(display->textInterface()->characterCount(), length);
        QVERIFY2(events.isEmpty(), qPrintable(events.join(QStringLiteral(" | "))));
    }

    // The last tenth before ten hours, set on the counters, and the tick that starts again.
    void stopwatchTextAtTheEnd()
    {
        Stopwatch &stopwatch = form->stopwatch();
        stopwatch.H_e = 9;
        stopwatch.M_d = 5;
        stopwatch.M_e = 9;
        stopwatch.S_d = 5;
        stopwatch.S_e = 9;
        stopwatch.S_01 = 8;
        form->Timer1Timer();
        QAccessibleInterface *display = find(QStringLiteral("Shape2"));
        QVERIFY(display);
        QCOMPARE(display->text(QAccessible::Name),
                 QStringLiteral("девять часов пятьдесят девять минут пятьдесят девять и девять десятых секунды"));
        form->Timer1Timer();
        QCOMPARE(display->text(QAccessible::Name), QStringLiteral("ноль секунд"));
    }

    // The stopwatch's buttons offer their keys to a screen reader as the accelerators of their
    // press, in the form the AT-SPI bridge joins to ";;F5" (mnemonic, sequence, accelerator).
    void stopwatchKeyBindings_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("key");
        QTest::newRow("старт") << "SpeedButton1" << "F5";
        QTest::newRow("пауза") << "SpeedButton2" << "F6";
        QTest::newRow("сброс") << "Button3" << "F7";
    }
    void stopwatchKeyBindings()
    {
        QFETCH(QString, object);
        QFETCH(QString, key);
        QAccessibleInterface *button = find(object);
        QVERIFY(button);
        QVERIFY(button->actionInterface());
        QCOMPARE(button->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 (QStringList{QString(), QString(), key}));
    }

    // The stopwatch's keys, pressed on the window with the focus where it is at start, and what a
    // screen reader then hears: each key said as it is done, the time told afresh to a reader of
    // the display when the stopwatch starts, stops or goes back to zero and at each whole second
    // while it runs, not at the other ticks. A number in the keys is that many ticks of the timer;
    // "+" after a key presses it only, "-" lets it go, as a held key repeats its presses; "away"
    // gives the focus to another program's window and takes it back, as a pupil who clicks
    // elsewhere does, the key's release going there.
    void stopwatchKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("heard");

        const QString zero = QStringLiteral("NameChanged Shape2 ноль секунд");
        const QString started = QStringLiteral("Said секундомер запущен");
        QTest::newRow("start") << QStringList{"F5"} << QStringList{zero, started};
        QTest::newRow("start, pause")
            << QStringList{"F5", "25", "F6"}
            << QStringList{zero, started, "NameChanged Shape2 одна секунда", "NameChanged Shape2 две секунды",
                           "NameChanged Shape2 две и пять десятых секунды", "Said пауза, две и пять десятых секунды"};
        QTest::newRow("the time while running")
            << QStringList{"F5", "8", "F8"} << QStringList{zero, started, "Said восемь десятых секунды"};
        QTest::newRow("start, reset")
            << QStringList{"F5", "9", "F7"} << QStringList{zero, started, zero, "Said секундомер сброшен"};
        QTest::newRow("pause at zero") << QStringList{"F6"} << QStringList{zero, "Said пауза, ноль секунд"};
        QTest::newRow("reset at zero") << QStringList{"F7"} << QStringList{};
        QTest::newRow("the time at zero") << QStringList{"F8"} << QStringList{"Said ноль секунд"};
        QTest::newRow("a held key says it once")
            << QStringList{"F8+", "F8+", "F8+", "F8-", "F5+", "F5+", "F5-"}
            << QStringList{"Said ноль секунд", zero, started};
        QTest::newRow("a key let go says it again")
            << QStringList{"F8", "F8"} << QStringList{"Said ноль секунд", "Said ноль секунд"};
        QTest::newRow("a key let go in another window says it again")
            << QStringList{"F8+", "away", "F8", "F5+", "away", "F6", "F5"}
            << QStringList{"Said ноль секунд", "Said ноль секунд", zero, started, zero, "Said пауза, ноль секунд",
                           zero, started};
    }
    void stopwatchKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, heard);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QWidget *focus = QApplication::focusWidget();
        QCOMPARE(focus, form->Button1);
        // Only the ticks given here count, not the timer's own while the test waits for a key.
        form->Timer1->setInterval(std::chrono::hours(1));
        events.clear();
        for (const QString &key : keys) {
            bool isTicks = false;
            const int ticks = key.toInt(&isTicks);
            for (int i = 0; isTicks && i < ticks; ++i)
                form->Timer1Timer();
            if (isTicks)
                continue;
            if (key == QStringLiteral("away")) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
                QWindowSystemInterface::handleFocusWindowChanged(nullptr);
#else
                QWindowSystemInterface::handleWindowActivated(nullptr);
#endif
                QWindowSystemInterface::flushWindowSystemEvents();
                QVERIFY(!QGuiApplication::focusWindow());
                form->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(form.get()));
                continue;
            }
            const Qt::Key code = QKeySequence::fromString(key.chopped(key.endsWith(u'+') || key.endsWith(u'-')))[0].key();
            if (key.endsWith(u'+')) {
                QTest::keyPress(QApplication::focusWidget(), code);
            } else if (key.endsWith(u'-')) {
                QTest::keyRelease(QApplication::focusWidget(), code);
            } else {
                const qsizetype before = events.size();
                QTest::keyClick(QApplication::focusWidget(), code);
                // A button's key presses it as a click with the mouse would, seen on the screen for a moment.
                QTRY_VERIFY(events.size() > before || key == QStringLiteral("F7"));
            }
            QTest::qWait(120); // longer than a button's key holds it down
        }
        QTest::qWait(150); // longer than a button's key holds it down: a late press would show here
        QCOMPARE(events, heard);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
