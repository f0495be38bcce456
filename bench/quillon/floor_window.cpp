// The floor for the previewer's start-up: the least a Qt program does to show a window of the
// preview's size, titled with the name it is given.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Floor"));
  window.resize(760, 520);
  window.show();
  return QApplication::exec();
}
