/*
 * Lists world text in the RenderScene while enabled and caches its layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

const TextLayoutResult& TextMesh::Layout() const {
  // laidOutSize_ starts at -1, so a first call with a positive size lays out even empty text.
  if (laidOutText_ != text || laidOutSize_ != characterSize || laidOutAlign_ != alignment) {
    layout_ = Font::Default().Layout(text, characterSize, alignment);
    laidOutText_ = text;
    laidOutSize_ = characterSize;
    laidOutAlign_ = alignment;
  }
  return layout_;
}

void TextMesh::OnEnable() {
  world().GetSystem<RenderScene>().texts.Add(this);
}

void TextMesh::OnDisable() {
  if (auto* scene = world().FindSystem<RenderScene>()) scene->texts.Remove(this);
}

}  // namespace engine
