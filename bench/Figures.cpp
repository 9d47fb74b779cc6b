/*
 * Collects benchmark figures in the order they are added, then prints them and compares each with
 * a baseline map that ReadBaseline can load from a file. The map is keyed by name, so a figure is
 * compared only when its name matches the text before the colon exactly. Warnings are gathered
 * during the loop and printed after the goal tally. Nothing is returned to the caller, so a missed
 * goal or a warning shows only in the output.
 */
#include "bench/Figures.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

// A figure this much worse than the release's is most likely a regression, not noise.
constexpr double kWorseWarned = 0.30;

// How much worse the figure got, as a fraction of the baseline's: negative when it got better.
double Worsening(double value, double baseline, bool moreIsBetter) {
  // A zero baseline allows no ratio, so it counts as unchanged and never warns.
  if (baseline == 0) return 0;
  const double change = (value - baseline) / std::fabs(baseline);
  // With more being better, 130 against 200 is a change of -0.35, returned as 0.35, which is above
  // the limit.
  return moreIsBetter ? -change : change;
}

}  // namespace

void Figures::Add(const std::string& name, double value, int decimals, std::optional<double> goal) {
  figures_.push_back({name, value, decimals, goal, false});
}

void Figures::AddMoreIsBetter(const std::string& name, double value, int decimals) {
  figures_.push_back({name, value, decimals, std::nullopt, true});
}

void Figures::Print(const std::map<std::string, double>& baseline) const {
  std::vector<std::string> warnings;
  int goals = 0;
  int met = 0;
  for (const Figure& figure : figures_) {
    std::printf("%s: %.*f", figure.name.c_str(), figure.decimals, figure.value);
    if (figure.goal) {
      // A nan compares false, so an unmeasured figure with a goal counts as not met.
      const bool meets = figure.value <= *figure.goal;
      ++goals;
      met += meets ? 1 : 0;
      std::printf("  (goal <= %g: %s)", *figure.goal, meets ? "met" : "NOT MET");
    }
    const auto release = baseline.find(figure.name);
    if (release != baseline.end() && !std::isnan(figure.value)) {
      const double worse = Worsening(figure.value, release->second, figure.moreIsBetter);
      std::printf("  (release %.*f)", figure.decimals, release->second);
      if (worse > kWorseWarned) {
        char warning[256];
        std::snprintf(warning, sizeof warning,
                      "%s got %.0f %% worse than the release's: %.*f, was %.*f",
                      figure.name.c_str(), 100 * worse, figure.decimals, figure.value,
                      figure.decimals, release->second);
        warnings.emplace_back(warning);
      }
    }
    std::printf("\n");
  }
  std::printf("\n%d of %d goals met\n", met, goals);
  for (const std::string& warning : warnings) std::printf("WARNING: %s\n", warning.c_str());
}

std::map<std::string, double> ReadBaseline(const std::string& path) {
  std::map<std::string, double> figures;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t colon = line.find(':');
    if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
    std::istringstream value(line.substr(colon + 1));
    double number = 0;
    // Extraction stops after the number, so trailing remarks are ignored; a line without a number
    // is skipped, and a repeated name keeps its last value.
    if (value >> number) figures[line.substr(0, colon)] = number;
  }
  return figures;
}

}  // namespace bench
