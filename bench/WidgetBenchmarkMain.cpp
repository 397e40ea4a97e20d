// The main of the benchmarks that show windows: a widget application,
// offscreen unless a platform is chosen, with no box waiting for a person.

#include "widgets/MessageBox.h"

#include "RunBenchmarks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBox::setUnattended(true);
    return runBenchmarks(argc, argv);
}
