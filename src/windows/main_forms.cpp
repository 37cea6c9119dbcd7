/*
 * Gives the main window its Palette Edit, Text input and About forms, each made with the main
 * window as owner on first request unless handOver supplied it; forms made here are owned here,
 * handed-over ones are not.
 */
#include "main_forms.h"

#include "rotavue_about.h"
#include "rotavue_main.h"
#include "rotavue_palette.h"
#include "rotavue_text.h"

MainForms::MainForms(TForm1* owner) : owner_(owner) {}

MainForms::~MainForms() = default;

void MainForms::handOver(TForm2* paletteEdit, TForm3* textInput, TAboutBox* about)
{
    form2_ = paletteEdit;
    form3_ = textInput;
    about_ = about;
}

TForm2& MainForms::paletteEdit()
{
    // A null hand-over leaves form2_ empty, so the form is made here as for no hand-over.
    if (!form2_) form2_ = (ownForm2_ = std::make_unique<TForm2>(owner_)).get();
    return *form2_;
}

TForm3& MainForms::textInput()
{
    if (!form3_) form3_ = (ownForm3_ = std::make_unique<TForm3>(owner_)).get();
    return *form3_;
}

TAboutBox& MainForms::about()
{
    if (!about_) about_ = (ownAbout_ = std::make_unique<TAboutBox>(owner_)).get();
    return *about_;
}
