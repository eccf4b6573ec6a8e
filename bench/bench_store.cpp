// Profile-store operations on generated description files of 100, 1,000 and
// 10,000 descriptions, each beside its floor: the least any implementation
// must do (read the file once and decode it; for a save, read it once and
// write it once, atomically). run.sh prints the ratios.
#include "storage/AtomicFile.h"
#include "os/Cp932.h"
#include "storage/DescriptionFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <unistd.h>

namespace {

Description Sample(int i) {
    Description d;
    d.Title = QStringLiteral("◆出品%1 ひょうたん（送料無料）").arg(i);
    d.GazouFile = {QStringLiteral("/home/seller/写真/出品%1-1.jpg").arg(i),
                   QStringLiteral("/home/seller/写真/出品%1-2.jpg").arg(i), QString()};
    d.OnePoint = QStringLiteral("★本日限定★ 送料無料でお届けします");
    d.WakuHaba = QStringLiteral("中");
    d.WakuColor = 0x800000;
    d.WakuBackColor = 0xFFFFFF;
    const QString names[] = {QStringLiteral("●商品名"), QStringLiteral("●入手先"), QStringLiteral("●状態"),
                             QStringLiteral("●取引方法"), QStringLiteral("●支払い方法・振込み先"),
                             QStringLiteral("●発送方法")};
    for (int r = 1; r <= 6; ++r) {
        d.item(r).Koumoku = names[r - 1];
        d.item(r).Naiyou = QStringLiteral("既に中の酒は飲んでしまったので、からっぽです。\r\n"
                                          "綺麗に洗ったつもりですが、酒の匂いが取れません。\r\n"
                                          "管理番号%1-%2").arg(i).arg(r);
        d.item(r).KoumokuColor = 255;
        d.item(r).NaiyouColor = 0;
    }
    return d;
}

// One generated file per size, made once.
const QString& FileOf(int count) {
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto it = files.find(count);
    if (it != files.end())
        return it->second;
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const Description d = Sample(i);
        bytes += "[" + Cp932::Encode(d.Title).bytes + "]\r\n";
        for (const IniPair& p : DescriptionPairs(d))
            bytes += Cp932::Encode(p.first).bytes + "=" + Cp932::Encode(p.second).bytes + "\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("%1.dat").arg(count));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    return files.emplace(count, path).first->second;
}

QByteArray ReadWhole(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void SetBytes(benchmark::State& state) {
    state.counters["file_MB"] = double(QFile(FileOf(int(state.range(0)))).size()) / 1e6;
}

void ReadFloor(benchmark::State& state) {
    const QString& file = FileOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp932::Decode(ReadWhole(file)));
    SetBytes(state);
}

void ReadOne(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString& file = FileOf(n);
    const QString title = Sample(n / 2).Title;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDescription(file, title));
    SetBytes(state);
}

void ListTitles(benchmark::State& state) {
    const QString& file = FileOf(int(state.range(0)));
    for (auto _ : state) {
        QStringList names;
        benchmark::DoNotOptimize(GetSectionNames(names, file));
    }
    SetBytes(state);
}

void SaveFloor(benchmark::State& state) {
    const QString& file = FileOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteFileAtomically(file, ReadWhole(file)));
    SetBytes(state);
}

void SaveExisting(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString& file = FileOf(n);
    Description d = Sample(n / 2);
    for (auto _ : state) {
        d.item(1).Koumoku = QStringLiteral("●商品名%1").arg(state.iterations());
        if (!WriteDescription(file, d).ok())
            state.SkipWithError("save failed");
    }
    SetBytes(state);
}

void SaveNew(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString& file = FileOf(n);
    // The file goes back to its first state between rounds, outside the
    // timing, through a hard link: no bytes are written to restore it.
    const QString keep = file + QStringLiteral(".keep");
    QFile::remove(keep);
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(keep).constData()) != 0)
        state.SkipWithError("cannot link");
    Description d = Sample(0);
    d.Title = QStringLiteral("新規タイトル");
    for (auto _ : state) {
        // A title the file does not hold: a new section at its end.
        if (!WriteDescription(file, d).ok())
            state.SkipWithError("save failed");
        state.PauseTiming();
        QFile::remove(file);
        ::link(QFile::encodeName(keep).constData(), QFile::encodeName(file).constData());
        state.ResumeTiming();
    }
    SetBytes(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(ReadFloor)->Apply(Sizes);
BENCHMARK(ReadOne)->Apply(Sizes);
BENCHMARK(ListTitles)->Apply(Sizes);
BENCHMARK(SaveFloor)->Apply(Sizes);
BENCHMARK(SaveExisting)->Apply(Sizes);
BENCHMARK(SaveNew)->Apply(Sizes);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
