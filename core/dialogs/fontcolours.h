#pragma once
// The sixteen colours a font dialog offers for the text, with their names.

#include <QtGlobal>

#include <array>

struct FontColour
{
    const char *name;
    quint32 value; // 0x00BBGGRR
};

inline constexpr std::array<FontColour, 16> fontColours{{
    {"Чёрный", 0x000000},
    {"Бордовый", 0x000080},
    {"Зелёный", 0x008000},
    {"Оливковый", 0x008080},
    {"Тёмно-синий", 0x800000},
    {"Фиолетовый", 0x800080},
    {"Сине-зелёный", 0x808000},
    {"Серый", 0x808080},
    {"Серебристый", 0xC0C0C0},
    {"Красный", 0x0000FF},
    {"Ярко-зелёный", 0x00FF00},
    {"Жёлтый", 0x00FFFF},
    {"Синий", 0xFF0000},
    {"Пурпурный", 0xFF00FF},
    {"Голубой", 0xFFFF00},
    {"Белый", 0xFFFFFF},
}};
