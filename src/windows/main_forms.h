// The main window's three forms of its own: Palette Edit, Text input and About (beside the message boxes and
// file dialogs of ui::Dialogs). Each is made the first time
// it is needed, so that starting the program does not build windows it may never show, unless it was
// handed over (tests).
#pragma once

#include <memory>

class TForm1;
class TForm2;
class TForm3;
class TAboutBox;

class MainForms {
public:
    explicit MainForms(TForm1* owner);
    ~MainForms();
    MainForms(const MainForms&) = delete;
    MainForms& operator=(const MainForms&) = delete;

    void handOver(TForm2* paletteEdit, TForm3* textInput, TAboutBox* about);
    TForm2& paletteEdit();
    TForm3& textInput();
    TAboutBox& about();
    // Text input, once made; none before.
    TForm3* textInputMade() const { return form3_; }

private:
    TForm1* owner_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    TAboutBox* about_ = nullptr;
    std::unique_ptr<TForm2> ownForm2_;
    std::unique_ptr<TForm3> ownForm3_;
    std::unique_ptr<TAboutBox> ownAbout_;
};
