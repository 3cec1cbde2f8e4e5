/*
 * Follows one ContainerProvider, running rebuild() when the store changes and again at each of its
 * notifications.
 */
#include "CategoryMenu.h"

#include "providers/ContainerProvider.h"

namespace corvane {

QObject *CategoryMenu::store() const
{
    return m_store.data();
}

void CategoryMenu::setStore(QObject *store)
{
    // An object of another type becomes null here and so clears the store.
    auto *provider = qobject_cast<ContainerProvider *>(store);
    if (m_store == provider)
        return;
    // Otherwise a replaced store that lives on would still trigger rebuild().
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = provider;
    if (m_store)
        connect(m_store, &ContainerProvider::notified, this, &CategoryMenu::rebuild);
    emit storeChanged();
    rebuild();
}

void CategoryMenu::rebuild()
{
    QVariantList sections;
    // The tree arrives with the catalogue.
    if (sections != m_sections) {
        m_sections = sections;
        emit sectionsChanged();
    }
}

} // namespace corvane
