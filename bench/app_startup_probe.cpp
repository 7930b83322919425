// The program's start-up, stopped once the window has been painted for the
// first time: prints that moment (CLOCK_MONOTONIC, ns) for the launcher in
// app_startup_bench. With --calculate it also clicks Calculate and waits for
// the results to be painted, so that the peak memory includes a calculation.

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstring>

#include "app/appsetup.h"
#include "app/form1.h"

namespace {

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

class FirstPaint : public QObject {
 public:
  FirstPaint(kerunda::TForm1& form, bool calculate) : form_(form), calculate_(calculate) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &form_ && event->type() == QEvent::Paint && shown_ns_ == 0) {
      // The paint itself is part of being shown: take the time after it.
      QTimer::singleShot(0, this, [this] {
        shown_ns_ = MonotonicNs();
        if (calculate_) {
          form_.CalculateButton->click();
          QApplication::processEvents();
        }
        QApplication::quit();
      });
    }
    return false;
  }
  long long shown_ns_ = 0;

 private:
  kerunda::TForm1& form_;
  bool calculate_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  kerunda::TForm1 form;
  FirstPaint probe(form, argc > 1 && std::strcmp(argv[1], "--calculate") == 0);
  form.installEventFilter(&probe);
  form.show();
  const int result = application.exec();
  std::printf("%lld\n", probe.shown_ns_);
  return result;
}
