// Large glyphs: a 240-pixel glyph rendered from its outline font the first
// time (decoded, rendered by FreeType, made an image), the same glyph drawn
// again from the cache onto a window's picture, and a repaint of the whole
// wide drill window (720 x 450) at a device pixel ratio of 2 with 學生 shown
// large; each against a fill of the same area in the same run (the
// references).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another. The
// fonts are the build's (share/taldoru-cht) and TW-Kai through fontconfig.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/velmora.h"
#include "common/encodingconverter.h"
#include "common/environment.h"
#include "display/combojpndisplay.h"
#include "display/flaggedjpndisplay.h"
#include "fonts/hbftouchablefont.h"
#include "fonts/largeglyphs.h"
#include "lesson/lessontype.h"
#include "platform/devicecontext.h"
#include "support/testpaths.h"
#include "window/windowfunctions.h"

namespace {

constexpr int kSide = 240;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_largeglyphs";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
}

// Characters of many strokes, as Big5 cells.
std::vector<JpnChar> Cells() {
    CEncodingConverter converter("UTF-8", "BIG5");
    const std::string bytes =
        converter
            .Convert(
                "零學國龍體藝識變讀聽鐵醫麗灣臺總廳癮鬱觀讓驚顯攤戀響鑰權鷹襲囑籲齡爐瓣櫃贏蠶轟纖")
            .value_or("");
    std::vector<JpnChar> cells;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        cells.push_back(JpnChar::Double(static_cast<std::uint8_t>(bytes[i]),
                                        static_cast<std::uint8_t>(bytes[i + 1])));
    }
    return cells;
}

std::unique_ptr<CLargeGlyphs> OpenKai(std::size_t cacheBytes) {
    std::vector<std::unique_ptr<COutlineFont>> faces;
    Result<OutlineFontFile> file = FindOutlineFont("TW-Kai");
    if (file) {
        if (Result<std::unique_ptr<COutlineFont>> face = COutlineFont::Open(*file)) {
            faces.push_back(std::move(*face));
        }
    }
    return faces.empty()
               ? nullptr
               : std::make_unique<CLargeGlyphs>(std::move(faces), LessonType::kBig5, cacheBytes);
}

// The reference: a fill of `width` x `height` pixels on a window's picture.
void Fill(benchmark::State& state, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    int shade = 0;
    for (auto _ : state) {
        painter.fillRect(QRect(0, 0, width, height), QColor(shade, shade, shade));
        shade = (shade + 1) & 0xFF;
        benchmark::ClobberMemory();
    }
}

void FillGlyphArea(benchmark::State& state) {
    Fill(state, kSide, kSide);
}
BENCHMARK(FillGlyphArea)->Unit(benchmark::kMicrosecond);

// A glyph never drawn before: a cache that keeps only the newest, and forty
// characters in turn.
void FirstRender240(benchmark::State& state) {
    EnsureApplication();
    std::unique_ptr<CLargeGlyphs> glyphs = OpenKai(0);
    if (!glyphs) {
        state.SkipWithError("TW-Kai is not installed");
        return;
    }
    const std::vector<JpnChar> cells = Cells();
    std::size_t next = 0;
    for (auto _ : state) {
        const QImage* glyph = glyphs->Glyph(cells[next], QSize(kSide, kSide));
        benchmark::DoNotOptimize(glyph);
        next = (next + 1) % cells.size();
    }
}
BENCHMARK(FirstRender240)->Unit(benchmark::kMicrosecond);

// The same glyph drawn again through the font, as a row draws it: found in
// the cache and put onto the picture one to one.
void CachedDraw240(benchmark::State& state) {
    EnsureApplication();
    std::unique_ptr<CLargeGlyphs> glyphs = OpenKai(CLargeGlyphs::kCacheBytes);
    std::unique_ptr<CHBFTouchableFont> font =
        LoadTouchableFont(QStringLiteral("dxib5p.hbf"), {std::string(testpaths::DataDir())});
    if (!glyphs || !font) {
        state.SkipWithError("TW-Kai or the build's dxib5p.hbf is missing");
        return;
    }
    font->SetLargeGlyphs(std::move(glyphs));
    const JpnChar cell = Cells().front();
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDeviceContext dc(painter);
    font->DrawChar(dc, 0, 0, kSide, kSide, cell);  // rendered once
    for (auto _ : state) {
        font->DrawChar(dc, 0, 0, kSide, kSide, cell);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CachedDraw240)->Unit(benchmark::kMicrosecond);

constexpr int kWideWidth = 720;
constexpr int kWideHeight = 450;

void FillWideWindowRatio2(benchmark::State& state) {
    Fill(state, 2 * kWideWidth, 2 * kWideHeight);
}
BENCHMARK(FillWideWindowRatio2)->Unit(benchmark::kMicrosecond);

// The wide drill window with the answer of the beginner's lesson's card 學生
// shown, painted whole into a picture of ratio 2 (as an exposure
// repaints it); the glyphs were drawn once before.
void RepaintWideWindowRatio2(benchmark::State& state) {
    EnsureApplication();
    Environment environment;
    environment.searchPath = {std::string(testpaths::DataDir())};
    QWidget top;
    QMenuBar menu;
    VelmoraServices services;
    services.readSettings = [] {
        Settings settings;
        settings.randomOrder = 0;
        return settings;
    };
    services.writeSettings = [](const Settings&) {};
    services.runTips = [](QWidget*, Settings&) {};
    services.saveEachAnswer = false;
    services.makeStudyPlan = [] { return nullptr; };  // the user's study plan untouched
    services.environment = &environment;
    CVelmora drill(&top, &menu, services);
    top.resize(kWideWidth, kWideHeight);
    MoveWindow(drill.GetWindow(), 0, 0, kWideWidth, kWideHeight, true);
    top.show();
    // A copy of the lesson, so that nothing is written beside the source.
    char folder[] = "/tmp/taldoru-bench-glyphs-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::filesystem::path lesson = std::filesystem::path(folder) / "beginner.b5";
    std::filesystem::copy_file(std::string(testpaths::SourceDir()) + "/cards/beginner.b5", lesson);
    drill.OpenLesson(QString::fromStdString(lesson.string()));
    // On to 學生 (the first cards are 一, 二, ...: a stroke or two).
    CEncodingConverter toBig5("UTF-8", "BIG5");
    const std::string wanted = toBig5.Convert("學生").value_or("");
    const auto shown = [&] {
        const JpnCharList& cells = drill.HanziDisplay()->InnerDisplay()->GetCells();
        std::string bytes;
        for (std::size_t i = 0; i < cells.GetCount(); ++i) {
            bytes += static_cast<char>(cells[i].first);
            bytes += static_cast<char>(cells[i].second);
        }
        return bytes == wanted;
    };
    for (int card = 0; card < 60 && !shown(); ++card) {
        drill.ShowAnswer();
        drill.AnswerRight();
    }
    if (!shown()) {
        drill.DiscardLesson();
        std::filesystem::remove_all(folder);
        state.SkipWithError("學生 never came");
        return;
    }
    drill.ShowAnswer();
    QApplication::processEvents();
    if (drill.HanziDisplay()->GetFont() == nullptr) {
        drill.DiscardLesson();
        std::filesystem::remove_all(folder);
        state.SkipWithError("the build's fonts are missing");
        return;
    }
    QImage image(2 * kWideWidth, 2 * kWideHeight, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    drill.GetWindow()->render(&image);
    for (auto _ : state) {
        drill.GetWindow()->render(&image);
        benchmark::ClobberMemory();
    }
    drill.DiscardLesson();
    std::filesystem::remove_all(folder);
}
BENCHMARK(RepaintWideWindowRatio2)->Unit(benchmark::kMicrosecond);

}  // namespace
