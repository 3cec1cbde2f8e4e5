#pragma once

namespace corvane {

class ContainerProvider;
class MyApp;

// The QML singletons Store, App and AppConfig. Each engine asks for them when it
// first uses them; the objects stay owned by C++, so several engines (as in the
// screen tests) can share one store.
void registerQmlSingletons();
void setQmlStore(ContainerProvider *store);
void setQmlApp(MyApp *app);

} // namespace corvane
