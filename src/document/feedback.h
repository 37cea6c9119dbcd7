// What long document operations show while they run: a caption and a progress bar. The main
// window implements it; tests and benchmarks use the silent default.
#pragma once

#include <QString>

namespace rv {

class Feedback {
public:
    virtual ~Feedback() = default;
    virtual void setCaption(const QString&) {}
    virtual void showProgress(bool) {}
    // Called only when the percentage changes (see ProgressTracker).
    virtual void setProgress(int) {}
};

// Passes a percentage on only when it differs from the last one passed.
class ProgressTracker {
public:
    explicit ProgressTracker(Feedback& feedback) : feedback_(feedback) {}
    void start()
    {
        last_ = 0;
        feedback_.setProgress(0);
        feedback_.showProgress(true);
    }
    void set(int percent)
    {
        if (percent != last_) {
            last_ = percent;
            feedback_.setProgress(percent);
        }
    }
    void finish() { feedback_.showProgress(false); }

private:
    Feedback& feedback_;
    int last_ = -1;
};

}  // namespace rv
