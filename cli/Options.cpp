#include "cli/Options.h"

#include <algorithm>
#include <optional>

namespace cli {
namespace {

const char kHelp[] =
    "Использование: lookalike [КОМАНДА [ПАРАМЕТРЫ] [ФАЙЛ...]]\n"
    "Без аргументов открывает окно. Без ФАЙЛА или с «-» читает стандартный ввод.\n"
    "\n"
    "Команды:\n"
    "  check        найти слова, в которых смешаны кириллица и латиница (или греческие буквы);\n"
    "               код выхода 0 — ничего не найдено, 1 — найдено, 2 — ошибка\n"
    "                 lookalike check отчёт.txt\n"
    "  fix          исправить каждое такое слово на его алфавит, где это можно решить\n"
    "                 lookalike fix черновик.txt > чистовик.txt\n"
    "                 lookalike fix --in-place *.md\n"
    "  to-latin     заменить шестнадцать похожих кириллических букв латинскими во всём тексте\n"
    "                 lookalike to-latin текст.txt\n"
    "  to-cyrillic  заменить шестнадцать похожих латинских букв кириллическими во всём тексте\n"
    "                 lookalike to-cyrillic текст.txt\n"
    "  count        число латинских букв в тексте (по строке «N ФАЙЛ» на файл, если их несколько)\n"
    "                 lookalike count текст.txt\n"
    "\n"
    "Параметры:\n"
    "  --encoding=КОДИРОВКА  utf-8 (по умолчанию; файл с меткой порядка байтов UTF-16 читается\n"
    "                        как UTF-16), utf-16, cp1251, koi8-r, cp866; текст записывается в той\n"
    "                        же кодировке\n"
    "  --in-place            fix, to-latin, to-cyrillic: записать результат в сам файл; файл, в\n"
    "                        котором нечего менять, не переписывается\n"
    "  --help, --version\n";

const char kUsageHint[] = "Подробности: lookalike --help\n";

}  // namespace

Request Parsed(const std::vector<std::string>& args) {
  Request request;
  request.command = args[1];
  bool options = true;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--in-place" && request.command != "check" &&
               request.command != "count") {
      request.inPlace = true;
    } else if (options && arg.starts_with("--encoding=")) {
      const std::optional<Encoding> encoding = Encoding::Named(arg.substr(11));
      if (!encoding) throw UsageError("неизвестная кодировка: " + arg.substr(11));
      request.encoding = *encoding;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      throw UsageError("неизвестный параметр: " + arg);
    } else {
      request.files.push_back(arg);
    }
  }
  if (request.files.empty()) request.files.push_back("-");
  if (request.inPlace &&
      std::find(request.files.begin(), request.files.end(), "-") != request.files.end()) {
    throw UsageError("--in-place нужен файл, а не стандартный ввод");
  }
  return request;
}

std::string_view HelpText() { return kHelp; }

std::string_view UsageHint() { return kUsageHint; }

}  // namespace cli
