/*
 * Builds a modal dialog from one StudyStatistics value: four Qt Charts views in a two-by-two grid,
 * a table of lessons below them, and buttons to save the window's picture or close it. The
 * constructor calls the chart builders in the anonymous namespace. Each builder returns a new
 * QChart, which the QChartView made by ViewOf takes over. All views, the table and the buttons are
 * parented to the dialog, so they are deleted with it. Only the table pointer is kept.
 * RunStatisticsWindow asks the plan for its figures, returns at once when that fails, and
 * otherwise runs the dialog on the stack with exec().
 */
#include "app/statisticswindow.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "resources/stringtable.h"
#include "study/studyrecorder.h"

namespace {

// The dialog's starting size, applied by resize() at the end of the constructor, after the layouts
// are filled.
constexpr QSize kWindowSize(780, 600);

// The ratings' colours: red, orange, green, blue; the states' likewise from
// new (grey-blue) to mature (dark green).
const QColor kRatingColors[] = {QColor(204, 51, 51), QColor(230, 145, 30), QColor(60, 160, 60),
                                QColor(60, 110, 200)};
// Indexed in the order CardsChart passes its parts (new, learning, young, mature), because
// PieChart takes colour i for part i.
const QColor kStateColors[] = {QColor(140, 160, 190), QColor(230, 145, 30), QColor(130, 200, 110),
                               QColor(30, 120, 50)};
// The same colour value as the Easy rating in kRatingColors.
const QColor kForecastColor(60, 110, 200);

// A titled chart without animation, with its legend at the bottom and 4-pixel margins. The caller
// adds the series and axes.
QChart* NewChart(const QString& title) {
    auto* chart = new QChart();
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The view is a child of `parent` and takes the chart over, so the chart lives as long as the
// dialog does.
QChartView* ViewOf(QChart* chart, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Axes of a bar chart of `count` bars (bar i at x = i): below, the labels
// given at their bars; on the left, counts from 0.
void AddBarAxes(QChart* chart, QAbstractBarSeries* series, int count,
                const std::vector<std::pair<int, QString>>& labels, int maximum) {
    // The range runs half a bar past each end, so bar i is centred on x = i. For example, with
    // count 30 the range is -0.5..29.5. With the on-value label position, each label is drawn at
    // its own x rather than between category bounds.
    auto* x = new QCategoryAxis();
    x->setRange(-0.5, count - 0.5);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const auto& [at, label] : labels) {
        x->append(label, at);
    }
    x->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis();
    // Leaves about a tenth of headroom above the tallest bar, rounded up, and never less than 4.
    // For example, maximum 37 gives 37 + 46/10 = 41, and maximum 0 gives 4. applyNiceNumbers may
    // then widen the range to round tick values.
    y->setRange(0, std::max(4, maximum + (maximum + 9) / 10));
    y->setTickCount(5);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// One bar per entry of s.forecast, in order. The axis is laid out for kForecastDays bars, and
// maximum tracks the tallest bar for the count axis.
QChart* ForecastChart(const StudyStatistics& s) {
    QChart* chart = NewChart(LoadString(StringId::kForecastChart));
    auto* set = new QBarSet(LoadString(StringId::kDueColumn));
    set->setColor(kForecastColor);
    int maximum = 0;
    for (const int due : s.forecast) {
        *set << due;
        maximum = std::max(maximum, due);
    }
    auto* series = new QBarSeries();
    series->append(set);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    // With only one bar set, a legend would add nothing.
    chart->legend()->hide();
    // Today is labelled at bar 0, then every seventh day; with 30 days these are 7, 14, 21 and 28.
    std::vector<std::pair<int, QString>> labels{{0, LoadString(StringId::kToday)}};
    for (int day = 7; day < kForecastDays; day += 7) {
        labels.emplace_back(day, LoadString(StringId::kDaysAhead).arg(day));
    }
    AddBarAxes(chart, series, kForecastDays, labels, maximum);
    return chart;
}

// A stacked bar per day of reviewsPerDay, with one bar set per rating. Each day holds four counts,
// indexed in the order of `names`.
QChart* ReviewsChart(const StudyStatistics& s) {
    QChart* chart = NewChart(LoadString(StringId::kReviewsChart));
    const StringId names[] = {StringId::kAgainRating, StringId::kHardRating, StringId::kGoodRating,
                              StringId::kEasyRating};
    auto* series = new QStackedBarSeries();
    int maximum = 0;
    // The bars are stacked, so the axis must fit the largest daily sum, not the largest single
    // count.
    for (const auto& day : s.reviewsPerDay) {
        maximum = std::max(maximum, day[0] + day[1] + day[2] + day[3]);
    }
    for (std::size_t r = 0; r < 4; ++r) {
        auto* set = new QBarSet(LoadString(names[r]));
        set->setColor(kRatingColors[r]);
        set->setBorderColor(kRatingColors[r]);
        for (const auto& day : s.reviewsPerDay) {
            *set << day[r];
        }
        series->append(set);
    }
    // A full bar width makes neighbouring days touch.
    series->setBarWidth(1.0);
    chart->addSeries(series);
    std::vector<std::pair<int, QString>> labels;
    // Labels at 75, 60, 45, 30 and 15 days ago, counted back from the last bar. For example, with
    // 90 days, "75 days ago" sits at x = 90 - 1 - 75 = 14.
    for (int ago = 75; ago > 0; ago -= 15) {
        labels.emplace_back(kReviewHistoryDays - 1 - ago, LoadString(StringId::kDaysAgo).arg(ago));
    }
    labels.emplace_back(kReviewHistoryDays - 1, LoadString(StringId::kToday));
    AddBarAxes(chart, series, kReviewHistoryDays, labels, maximum);
    return chart;
}

// A pie of counts, named with their numbers in the legend below it.
QChart* PieChart(const QString& title, const std::vector<std::pair<QString, int>>& parts,
                 const QColor* colors) {
    // `colors` must hold at least parts.size() entries, because slice i takes colors[i].
    QChart* chart = NewChart(title);
    auto* series = new QPieSeries();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        QPieSlice* slice = series->append(parts[i].first, parts[i].second);
        slice->setColor(colors[i]);
        slice->setBorderColor(Qt::white);
        slice->setLabel(parts[i].first + QStringLiteral(": ") + QString::number(parts[i].second));
    }
    series->setPieSize(0.8);
    chart->addSeries(series);
    return chart;
}

QChart* RetentionChart(const StudyStatistics& s) {
    // Without a retention figure the title says so; otherwise it shows a percentage with one
    // decimal, so 0.8765 becomes "87.7".
    const std::optional<double> retention = s.TrueRetention();
    const QString title =
        retention
            ? LoadString(StringId::kRetentionChart).arg(QString::number(*retention * 100.0, 'f', 1))
            : LoadString(StringId::kNoRetention);
    const QColor colors[] = {kRatingColors[2], kRatingColors[0]};
    return PieChart(
        title,
        {{LoadString(StringId::kPassedAnswers), s.retentionPassed},
         {LoadString(StringId::kForgottenAnswers), s.retentionAnswered - s.retentionPassed}},
        colors);
}

// The four parts are passed in the order of kStateColors.
QChart* CardsChart(const StudyStatistics& s) {
    return PieChart(LoadString(StringId::kCardsChart),
                    {{LoadString(StringId::kNewCards), s.newCards},
                     {LoadString(StringId::kLearningCards), s.learning},
                     {LoadString(StringId::kYoungCards), s.young},
                     {LoadString(StringId::kMatureCards), s.mature}},
                    kStateColors);
}

QTableWidget* LessonsTable(const StudyStatistics& s, QWidget* parent) {
    // One row per lesson and four columns: name, cards, due and mature.
    auto* table = new QTableWidget(static_cast<int>(s.lessons.size()), 4, parent);
    table->setHorizontalHeaderLabels(
        {LoadString(StringId::kLessonColumn), LoadString(StringId::kCardsColumn),
         LoadString(StringId::kDueColumn), LoadString(StringId::kMatureColumn)});
    table->verticalHeader()->hide();
    // The table is read-only and not selectable. The name column stretches and the number columns
    // fit their contents.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c) {
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    for (std::size_t i = 0; i < s.lessons.size(); ++i) {
        const StudyStatistics::Lesson& lesson = s.lessons[i];
        const int row = static_cast<int>(i);
        // The file's name; the whole path in its tool tip.
        const QString path = QFile::decodeName(QByteArray::fromStdString(lesson.path));
        auto* name = new QTableWidgetItem(QFileInfo(path).fileName());
        name->setToolTip(path);
        table->setItem(row, 0, name);
        // Columns 1 to 3 in header order, each right-aligned as numbers.
        const int numbers[] = {lesson.cards, lesson.due, lesson.mature};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QString::number(numbers[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, c + 1, item);
        }
    }
    // Keeps at least 110 pixels for the table while the charts take the larger share of the
    // height.
    table->setMinimumHeight(110);
    return table;
}

}  // namespace

CStatisticsWindow::CStatisticsWindow(const StudyStatistics& statistics, QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(LoadString(StringId::kStatisticsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* charts = new QGridLayout();
    // Forecast and reviews on the top row, retention and cards on the bottom row.
    charts->addWidget(ViewOf(ForecastChart(statistics), this), 0, 0);
    charts->addWidget(ViewOf(ReviewsChart(statistics), this), 0, 1);
    charts->addWidget(ViewOf(RetentionChart(statistics), this), 1, 0);
    charts->addWidget(ViewOf(CardsChart(statistics), this), 1, 1);
    // The row stretches of 3:2 give the bar charts three fifths of the grid's height. Below, the
    // grid and the table share the column 4:1.
    charts->setRowStretch(0, 3);
    charts->setRowStretch(1, 2);
    layout->addLayout(charts, 4);
    lessons_ = LessonsTable(statistics, this);
    layout->addWidget(lessons_, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* save = new QPushButton(LoadString(StringId::kSavePicture), this);
    auto* close = new QPushButton(LoadString(StringId::kCloseWindow), this);
    // As the default button, Close is the one the Enter key presses.
    close->setDefault(true);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { SavePictureAs(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(kWindowSize);
}

// grab() renders the dialog at its current size and layout. save() returns false when the file
// cannot be written.
bool CStatisticsWindow::SavePicture(const QString& path) {
    return grab().save(path, "PNG");
}

void CStatisticsWindow::SavePictureAs() {
    const QString path = QFileDialog::getSaveFileName(this, LoadString(StringId::kSavePicture),
                                                      QString(), LoadString(StringId::kPngFilter));
    // An empty path means the file dialog was cancelled, and nothing is said.
    if (!path.isEmpty() && !SavePicture(path)) {
        QMessageBox::warning(this, LoadString(StringId::kStatisticsTitle),
                             LoadString(StringId::kPictureNotSaved).arg(path));
    }
}

void RunStatisticsWindow(QWidget* owner, CStudyRecorder& plan) {
    const Result<StudyStatistics> statistics = plan.Statistics();
    if (!statistics) {
        return;
    }
    // The statistics are read only while the constructor builds the charts and table; the window
    // keeps nothing of them.
    CStatisticsWindow window(*statistics, owner);
    window.exec();
}
