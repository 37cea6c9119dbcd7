// Palette spinning and the main window's side of Palette Edit.
#include "rotavue_main.h"

using namespace rv;

void TForm1::PlayBClick() {}
void TForm1::StartSpinning() {}
void TForm1::StopSpinning() {}
void TForm1::Timer1Timer() {}
void TForm1::PaletteImageDblClick() {}
void TForm1::GetSpinColors(std::uint8_t& count, std::array<ColorValue, 32>& colors) const
{
    count = doc.SpinColorCount;
    std::copy_n(doc.PaletteTable.begin(), 32, colors.begin());
}
void TForm1::SetSpinColors(std::uint8_t, const std::array<ColorValue, 32>&) {}
