// The GObject plumbing that the picture and sound decoder elements share. An element's instance
// struct holds its parent's and then `State* state`; its class struct holds its parent's and then
// `const Row* codec`, a row of its family's table with the element's `factory` name. A State has a
// recursive `mutex` and a `codec` (CodecSession), and CloseCodec(State&) frees what a stream's
// format made. The base classes call in under their stream lock, a GLib lock that the thread
// sanitizer cannot see, from the streaming thread and from the threads that change the state or
// flush; the state's own lock, taken inside that one in every call, orders the calls for it too
// (recursive: a call may negotiate, which calls back). Private to platform/dshow.
#pragma once

#include <gst/gst.h>

#include <mutex>

namespace dshow::element {

// The state is made on another thread than those that use it: published with release, read
// with acquire.
template <class Instance>
auto& StateOf(gpointer instance) {
  return *__atomic_load_n(&static_cast<Instance*>(instance)->state, __ATOMIC_ACQUIRE);
}

template <class Instance, class State>
void MakeState(GTypeInstance* instance) {
  __atomic_store_n(&reinterpret_cast<Instance*>(instance)->state, new State, __ATOMIC_RELEASE);
}

template <class Instance, class Class>
const auto& CodecOf(gpointer instance) {
  return *reinterpret_cast<Class*>(G_OBJECT_GET_CLASS(instance))->codec;
}

template <class Instance, class Base>
gboolean Start(Base* decoder) {
  auto& state = StateOf<Instance>(decoder);
  const std::lock_guard lock(state.mutex);
  return state.codec.Start();
}

template <class Instance, class Base>
gboolean Stop(Base* decoder) {
  auto& state = StateOf<Instance>(decoder);
  const std::lock_guard lock(state.mutex);
  CloseCodec(state);
  state.codec.Stop();
  return TRUE;
}

template <class Instance>
void Finalize(GObject* object, GObjectClass* parent) {
  auto* state = __atomic_exchange_n(&reinterpret_cast<Instance*>(object)->state, nullptr, __ATOMIC_ACQ_REL);
  {
    const std::lock_guard lock(state->mutex);  // after the last call from any thread
    CloseCodec(*state);
  }
  delete state;
  parent->finalize(object);
}

// The sink pad takes what its template takes. Set atomically: the pad's memory may have held a
// pad of another streaming thread a moment ago, handed back and out again by GLib's allocator
// under locks the thread sanitizer cannot see.
inline void AcceptTemplateCaps(GstPad* sink) {
  __atomic_fetch_or(&GST_OBJECT_FLAGS(sink), guint32(GST_PAD_FLAG_ACCEPT_TEMPLATE), __ATOMIC_RELAXED);
}

// The element's pads and description: what its row takes in, raw pictures or sound out.
template <class Row>
void Describe(gpointer klass, const Row& row, const char* output, const char* kind) {
  GstElementClass* element = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_pad_template(element,
                                     gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, gst_caps_from_string(row.caps)));
  gst_element_class_add_pad_template(element,
                                     gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, gst_caps_from_string(output)));
  gst_element_class_set_static_metadata(element, row.longName, kind, row.longName, "Tarnwick");
}

// The element type of one row of a family's table.
template <class Instance, class Class, class Row>
GType RegisterType(GType parent, const Row& row, GClassInitFunc classInit, GInstanceInitFunc instanceInit) {
  const GTypeInfo info = {sizeof(Class), nullptr, nullptr, classInit, nullptr, &row, sizeof(Instance), 0, instanceInit,
                          nullptr};
  return g_type_register_static(parent, row.factory, &info, GTypeFlags(0));
}

// What an output format that could not be set means for the data: a flushing seek that came at
// the same time refuses it on the way (it is dropped with the flush, and the stream goes on);
// otherwise downstream takes no such format.
inline GstFlowReturn RefusedOutput(GstPad* source) {
  return GST_PAD_IS_FLUSHING(source) ? GST_FLOW_FLUSHING : GST_FLOW_NOT_NEGOTIATED;
}

}  // namespace dshow::element
