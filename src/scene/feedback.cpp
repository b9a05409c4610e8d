#include "scene/feedback.h"

#include <algorithm>

#include "scene/colors.h"
#include "scene/primitives.h"

namespace sproutle::scene {

void stepAndDrawSparks(host::Canvas& canvas, std::vector<Spark>& sparks, double dt) {
  for (Spark& spark : sparks) {
    spark.t += dt;
    spark.x += spark.vx * dt;
    spark.y += spark.vy * dt;
    spark.vy += kSparkGravity * dt;  // gravity acts after the move
    canvas.setFillStyle(spark.color);
    canvas.setGlobalAlpha(std::max(0.0, 1 - spark.t / kSparkLife));
    canvas.fillRect(spark.x - 2, spark.y - 2, 4, 4);
  }
  canvas.setGlobalAlpha(1);
  std::erase_if(sparks, [](const Spark& spark) { return spark.t >= kSparkLife; });
}

void stepAndDrawPops(host::Canvas& canvas, std::vector<Pop>& pops, double dt, double cell) {
  canvas.setFont({roundHalfUp(0.3 * cell), 700, "Fredoka, system-ui, sans-serif"});
  canvas.setTextAlign(host::TextAlign::Center);
  canvas.setTextBaseline(host::TextBaseline::Middle);
  canvas.setLineWidth(4);
  canvas.setStrokeStyle(kInk);
  canvas.setLineJoin(host::LineJoin::Miter);
  for (Pop& pop : pops) {
    pop.t += dt;
    const double y = pop.y - pop.t * 0.7 * cell;
    canvas.setGlobalAlpha(std::max(0.0, 1 - pop.t / kPopLife));
    if (pop.text.empty()) continue;
    canvas.strokeText(pop.text, pop.x, y);
    canvas.setFillStyle(pop.color);
    canvas.fillText(pop.text, pop.x, y);
  }
  std::erase_if(pops, [](const Pop& pop) { return pop.t >= kPopLife; });
  canvas.setGlobalAlpha(1);
}

}  // namespace sproutle::scene
